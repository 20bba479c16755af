/*
 * Turns a stored scale profile into the editor's texts and back, and writes the sample barcode
 * line for the layout being typed. from() fills the texts, and build() reads them back through
 * parseWholeNumber(), so a number that does not read falls back to a default instead of stopping
 * the user. barcodeExample() works on the same unsaved texts but bounds them itself, because they
 * may be half typed or far out of range.
 */
#include "features/settings/presentation/bloc/scale_profile_form.h"

#include <algorithm>

#include "core/i18n/app_translations.h"

namespace kv {
namespace {

// The example line stays a line: lengths beyond any barcode and decimals beyond a double's
// precision are shown at these bounds.
constexpr int kLongestExamplePart = 32;
constexpr int kMostExampleDecimals = 15;

}  // namespace

// toInt() accepts only a complete int, so "", "12a", "1.5" and "99999999999" all give the
// fallback, while " 13 " gives 13. There is no range check: "-3" comes back as -3, and a caller
// that needs bounds has to clamp, as barcodeExample() does.
int parseWholeNumber(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

ScaleProfileForm ScaleProfileForm::from(const std::optional<ScaleProfile>& profile) {
    ScaleProfileForm form;
    // Without a profile the form keeps its member initialisers, which are the starting texts for a
    // new scale.
    if (!profile) return form;
    const ScaleConfig& c = profile->barcodeConfig;
    form.name = profile->label;
    form.ip = profile->address.value_or(QString());
    // An absent port or baud rate is shown as its default, so saving the form in the matching mode
    // stores that default explicitly.
    form.port = QString::number(profile->port.value_or(ScaleProfile::kDefaultPort));
    form.comPort = profile->comPort.value_or(QString());
    form.baud = QString::number(profile->baudRate.value_or(ScaleProfile::kDefaultBaudRate));
    form.prefix = c.prefix;
    form.length = QString::number(c.length);
    form.codeStart = QString::number(c.productCodeStart);
    form.codeLength = QString::number(c.productCodeLength);
    form.valueStart = QString::number(c.valueStart);
    form.valueLength = QString::number(c.valueLength);
    form.decimals = QString::number(c.decimals);
    form.mode = profile->connectionMode;
    form.valueType = c.valueType;
    form.protocol = profile->protocol;
    return form;
}

// Only the id is taken from `original`; everything else comes from the form, so a profile value
// the form has no field for is not carried over.
ScaleProfile ScaleProfileForm::build(const std::optional<ScaleProfile>& original, qint64 nowMs) const {
    const ScaleConfig defaults;
    const QString trimmedPrefix = prefix.trimmed();
    ScaleConfig config{.prefix = trimmedPrefix.isEmpty() ? defaults.prefix : trimmedPrefix,
                       .length = parseWholeNumber(length, defaults.length),
                       .productCodeStart = parseWholeNumber(codeStart, defaults.productCodeStart),
                       .productCodeLength = parseWholeNumber(codeLength, defaults.productCodeLength),
                       .valueStart = parseWholeNumber(valueStart, defaults.valueStart),
                       .valueLength = parseWholeNumber(valueLength, defaults.valueLength),
                       .decimals = parseWholeNumber(decimals, defaults.decimals),
                       .valueType = valueType};
    // The mode decides which connection values survive. A network profile switched to serial loses
    // its address and port here, although the form still holds their texts.
    const bool network = mode == ScaleConnectionMode::networkTcp;
    const bool serial = mode == ScaleConnectionMode::serialCom;
    // Text of nothing but white space becomes an absent value, which from() shows as an empty
    // field again.
    auto optionalText = [](const QString& text) -> std::optional<QString> {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    };
    const QString label = name.trimmed();
    return ScaleProfile{
        .id = original ? original->id : QStringLiteral("scale_%1").arg(nowMs),
        .label = label.isEmpty() ? kv::tr("scale") : label,
        .connectionMode = mode,
        .address = network ? optionalText(ip) : std::nullopt,
        .port =
            network ? std::optional<int>(parseWholeNumber(port, ScaleProfile::kDefaultPort)) : std::nullopt,
        .comPort = serial ? optionalText(comPort) : std::nullopt,
        .baudRate = serial ? std::optional<int>(parseWholeNumber(baud, ScaleProfile::kDefaultBaudRate))
                           : std::nullopt,
        .barcodeConfig = std::move(config),
        .productCategoryIds = {},
        .protocol = protocol,
    };
}

QString ScaleProfileForm::barcodeExample() const {
    const QString trimmedPrefix = prefix.trimmed();
    // The fallbacks in this method are written out, separate from the ScaleConfig defaults that
    // build() uses. Both have to agree for the example to match the layout that gets saved.
    const QString shownPrefix = trimmedPrefix.isEmpty() ? QStringLiteral("21") : trimmedPrefix;
    // The upper bound matters while typing: a length of 1000000 would otherwise build a line of a
    // million digits.
    const int codeDigits = std::clamp(parseWholeNumber(codeLength, 5), 0, kLongestExamplePart);
    const int valueDigits = std::clamp(parseWholeNumber(valueLength, 5), 0, kLongestExamplePart);
    const int places = std::clamp(parseWholeNumber(decimals, 3), 0, kMostExampleDecimals);

    const QString code(codeDigits, QLatin1Char('0'));
    // One digit is set aside for the 1 and `places` for its decimals. With 5 value digits and 3
    // decimals, leading is 5 - 3 - 1 = 1 and the value is "0" + "1" + "000" = "01000", shown as
    // 1.000. max() keeps the count from going negative when the decimals take up the field.
    const int leading = std::max(0, valueDigits - places - 1);
    const QString value =
        QString(leading, QLatin1Char('0')) + QLatin1Char('1') + QString(places, QLatin1Char('0'));
    const bool weight = valueType == ScaleValueType::weight;
    //% "weight"
    const QString weightName = kv::tr("example_value_weight");
    //% "price"
    const QString priceName = kv::tr("example_value_price");
    const QString valueName = weight ? weightName : priceName;
    //% "currency"
    const QString unit = weight ? QStringLiteral("kg") : kv::tr("example_unit_currency");
    //% "Example: %1%2%3  →  PLU: %4  |  %5: %6 %7"
    return kv::tr("scale_barcode_example")
        .arg(shownPrefix, code, value, code, valueName, QString::number(1.0, 'f', places), unit);
}

}  // namespace kv
