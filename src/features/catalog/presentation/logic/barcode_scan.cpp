/*
 * Turns key presses into a scanned code, and that code into a cart line with its notice.
 * ScanBuffer gathers characters until the main Enter returns them; resolveScan parses the code,
 * asks the caller's lookup for the product and builds the outcome. The cart and the notice are
 * left to the caller, who acts on the returned ScanOutcome.
 */
#include "features/catalog/presentation/logic/barcode_scan.h"

#include "core/i18n/app_translations.h"
#include "features/device/barcode/barcode_parser.h"

namespace kv {

ScanBuffer::ScanBuffer(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), previous_(KeyTime::arriving(0, *clock_)) {}

std::optional<QString> ScanBuffer::keyDown(Key key, const QString& text, quint64 typedAt) {
    const KeyTime now = KeyTime::arriving(typedAt, *clock_);
    // Checked before Enter is handled, so an Enter 201 ms after the last character finds nothing
    // to return.
    if (msBetween(previous_, now) > kMaxGap.count() && !buffer_.isEmpty()) buffer_.clear();
    // Keys that add no text also move this time, so a shift between two characters doesn't break
    // the scan.
    previous_ = now;
    started_ = false;
    if (key == Key::mainEnter) {
        if (buffer_.isEmpty()) return std::nullopt;
        return std::exchange(buffer_, QString());
    }
    if (text.size() == 1 && text.at(0).isPrint()) {
        started_ = buffer_.isEmpty();
        buffer_ += text;
    }
    return std::nullopt;
}

QString withoutLeadingZeros(const QString& code) {
    qsizetype first = 0;
    while (first < code.size() && code.at(first) == QLatin1Char('0')) ++first;
    return code.mid(first);
}

ScanOutcome resolveScan(const QString& code, const std::vector<ScaleProfile>& profiles,
                        const CodeLookup& lookup) {
    const std::optional<ParsedBarcode> parsed = BarcodeParser::parseWithProfiles(code, profiles);
    const QString key = parsed ? parsed->productCode : code;
    std::optional<CodeMatch> match = lookup(key);
    // "00123" is tried whole, then as "123"; "000" strips to nothing and gets no second lookup.
    if (const QString stripped = withoutLeadingZeros(key); !match && !stripped.isEmpty() && stripped != key)
        match = lookup(stripped);
    //% "Barcode %1 not found"
    if (!match) return {.addition = std::nullopt, .notice = kv::tr("barcode_not_found").arg(code)};

    const Product& product = match->product;
    CartAddition addition{.product = product};
    // An id that matches none of the product's variants leaves the variant empty, and the product
    // is still added.
    if (match->variantId) {
        for (const ProductVariant& v : product.variants)
            if (v.id == *match->variantId) addition.variant = v;
    }
    QString suffix;
    if (parsed && parsed->isWeight()) {
        addition.quantity = parsed->value;
        //% " · %1 kg"
        suffix = kv::tr("scan_weight_suffix").arg(parsed->value, 0, 'f', 3);
    } else if (parsed) {
        addition.overridePrice = parsed->value;
        //% " · %1 (price barcode)"
        suffix = kv::tr("scan_price_suffix").arg(parsed->value, 0, 'f', 2);
    }
    ScanOutcome outcome;
    // The notice names the product in English whatever the interface language.
    //% "Added %1"
    outcome.notice = kv::tr("scan_added").arg(product.localizedName(QStringLiteral("en")) + suffix);
    outcome.noticeDuration = std::chrono::seconds(1);
    outcome.addition = std::move(addition);
    return outcome;
}

}  // namespace kv
