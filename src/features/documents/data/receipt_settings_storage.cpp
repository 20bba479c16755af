/*
 * Translates the receipt settings to and from texts in the encrypted store, one key per field.
 * Loading fetches all keys at once and turns each text into its field, with a fallback for what is
 * missing or unusable, so only store errors can stop it. Saving writes every field in one change,
 * in the forms that loading understands. A new field therefore needs its key, a place in keys(),
 * and a line in both load() and save().
 */
#include "features/documents/data/receipt_settings_storage.h"

#include <charconv>
#include <cmath>
#include <map>
#include <utility>

namespace kv {

namespace {

namespace key {
// These names are the stored format: after a rename, load() would no longer find the value saved
// under the old name and would give the default.
const QString merchantName = QStringLiteral("receipt_merchant_name");
const QString merchantAddress = QStringLiteral("receipt_merchant_address");
const QString merchantPhone = QStringLiteral("receipt_merchant_phone");
const QString merchantEmail = QStringLiteral("receipt_merchant_email");
const QString merchantWebsite = QStringLiteral("receipt_merchant_website");
const QString merchantTaxId = QStringLiteral("receipt_merchant_tax_id");
const QString format = QStringLiteral("receipt_format");
const QString logoPath = QStringLiteral("receipt_logo_path");
const QString showLogo = QStringLiteral("receipt_show_logo");
const QString taxEnabled = QStringLiteral("receipt_tax_enabled");
const QString taxRate = QStringLiteral("receipt_tax_rate");
const QString taxLabel = QStringLiteral("receipt_tax_label");
const QString showTaxBreakdown = QStringLiteral("receipt_show_tax_breakdown");
const QString showOrderNumber = QStringLiteral("receipt_show_order_number");
const QString showDateTime = QStringLiteral("receipt_show_date_time");
const QString showBarcode = QStringLiteral("receipt_show_barcode");
const QString footerNote = QStringLiteral("receipt_footer_note");
}  // namespace key

// Used when a stored rate cannot be used; the text load() takes for a missing rate, "20", gives
// the same number.
constexpr double kDefaultRate = 20;

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

// The pointer must not be null: load() and save() use it without a check.
ReceiptSettingsStorage::ReceiptSettingsStorage(std::shared_ptr<SecureStore> store)
    : store_(std::move(store)) {}

const QStringList& ReceiptSettingsStorage::keys() {
    // load() sees only what is listed here. A key left out would look missing on every load and
    // give its default, even though save() had written it.
    static const QStringList all{
        key::merchantName,     key::merchantAddress, key::merchantPhone, key::merchantEmail,
        key::merchantWebsite,  key::merchantTaxId,   key::format,        key::logoPath,
        key::showLogo,         key::taxEnabled,      key::taxRate,       key::taxLabel,
        key::showTaxBreakdown, key::showOrderNumber, key::showDateTime,  key::showBarcode,
        key::footerNote,
    };
    return all;
}

ReceiptSettings ReceiptSettingsStorage::load() const {
    const std::map<QString, QString> stored = store_->readMany(keys());
    const ReceiptSettings defaults;
    // Keeps a missing key apart from a stored empty text, which the fallbacks below depend on.
    auto value = [&stored](const QString& k) -> std::optional<QString> {
        if (auto it = stored.find(k); it != stored.end()) return it->second;
        return std::nullopt;
    };
    auto text = [&value](const QString& k, const QString& fallback) { return value(k).value_or(fallback); };
    // Off only when the text is exactly "false".
    auto onUnlessFalse = [&value](const QString& k) { return value(k) != QStringLiteral("false"); };

    ReceiptSettings s;
    s.merchantName = text(key::merchantName, defaults.merchantName);
    s.merchantAddress = text(key::merchantAddress, defaults.merchantAddress);
    s.merchantPhone = text(key::merchantPhone, defaults.merchantPhone);
    s.merchantEmail = text(key::merchantEmail, defaults.merchantEmail);
    s.merchantWebsite = text(key::merchantWebsite, defaults.merchantWebsite);
    s.merchantTaxId = text(key::merchantTaxId, defaults.merchantTaxId);
    s.format = receiptFormatFromName(text(key::format, receiptFormatName(ReceiptFormat::mm80)));
    // save() writes an empty text for no logo; here it becomes an empty optional again.
    if (auto logo = value(key::logoPath); logo && !logo->isEmpty()) s.logoPath = *logo;
    s.showLogo = onUnlessFalse(key::showLogo);
    s.taxEnabled = onUnlessFalse(key::taxEnabled);
    {
        bool ok = false;
        const double rate = text(key::taxRate, QStringLiteral("20")).trimmed().toDouble(&ok);
        s.taxRate = ok && std::isfinite(rate) ? rate : kDefaultRate;
    }
    s.taxLabel = text(key::taxLabel, defaults.taxLabel);
    s.showTaxBreakdown = onUnlessFalse(key::showTaxBreakdown);
    s.showOrderNumber = onUnlessFalse(key::showOrderNumber);
    s.showDateTime = onUnlessFalse(key::showDateTime);
    // The opposite rule to the other switches: a missing key or any text but "true" leaves the
    // barcode off.
    s.showBarcode = value(key::showBarcode) == QStringLiteral("true");
    s.footerNote = text(key::footerNote, defaults.footerNote);
    return s;
}

void ReceiptSettingsStorage::save(const ReceiptSettings& s) const {
    // Fields still at their defaults are written too, so later changes to the built-in defaults do
    // not affect a terminal that has saved once.
    store_->writeMany({
        {key::merchantName, s.merchantName},
        {key::merchantAddress, s.merchantAddress},
        {key::merchantPhone, s.merchantPhone},
        {key::merchantEmail, s.merchantEmail},
        {key::merchantWebsite, s.merchantWebsite},
        {key::merchantTaxId, s.merchantTaxId},
        {key::format, receiptFormatName(s.format)},
        {key::logoPath, s.logoPath.value_or(QString())},
        {key::showLogo, boolText(s.showLogo)},
        {key::taxEnabled, boolText(s.taxEnabled)},
        {key::taxRate, rateText(s.taxRate)},
        {key::taxLabel, s.taxLabel},
        {key::showTaxBreakdown, boolText(s.showTaxBreakdown)},
        {key::showOrderNumber, boolText(s.showOrderNumber)},
        {key::showDateTime, boolText(s.showDateTime)},
        {key::showBarcode, boolText(s.showBarcode)},
        {key::footerNote, s.footerNote},
    });
}

QString ReceiptSettingsStorage::rateText(double rate) {
    // Handled before to_chars, which would spell these values differently. load() turns them into
    // 20, so they do not survive a round trip.
    if (std::isnan(rate)) return QStringLiteral("NaN");
    if (std::isinf(rate)) return rate > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code needs no test.
    char buf[64];
    // Gives the shortest text that reads back as the same double, with a point whatever the
    // locale.
    const auto result = std::to_chars(buf, buf + sizeof buf, rate);
    QString out = QString::fromLatin1(buf, result.ptr - buf);
    // Only plain whole numbers get the suffix. 100000 comes out as "1e+05" and is left alone,
    // since "1e+05.0" would not read back as a number.
    if (!out.contains(u'.') && !out.contains(u'e')) out += QStringLiteral(".0");
    return out;
}

}  // namespace kv
