#include "features/pos/presentation/logic/barcode_scan.h"

#include "features/device/barcode/barcode_parser.h"

namespace kv {

namespace {

// The four tests of one product or variant against the code and the code without leading zeros.
bool matches(const QString& sku, const std::optional<QString>& barcode, const QString& key,
             const QString& stripped) {
    if (sku == key) return true;
    if (barcode && *barcode == key) return true;
    if (stripped.isEmpty()) return false;
    return sku == stripped || (barcode && *barcode == stripped);
}

}  // namespace

ScanBuffer::ScanBuffer(std::shared_ptr<Clock> clock) : clock_(std::move(clock)), previous_(clock_->now()) {}

std::optional<QString> ScanBuffer::keyDown(Key key, const QString& text) {
    const QDateTime now = clock_->now();
    if (previous_.msecsTo(now) > kMaxGap.count() && !buffer_.isEmpty()) buffer_.clear();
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

std::optional<BarcodeMatch> findByCode(const std::vector<Product>& products, const QString& code) {
    const QString stripped = withoutLeadingZeros(code);
    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& product = products[i];
        if (matches(product.sku, product.barcode, code, stripped)) return BarcodeMatch{i, std::nullopt};
        for (std::size_t v = 0; v < product.variants.size(); ++v) {
            const ProductVariant& variant = product.variants[v];
            if (matches(variant.sku, variant.barcode, code, stripped)) return BarcodeMatch{i, v};
        }
    }
    return std::nullopt;
}

ScanOutcome resolveScan(const QString& code, const std::vector<ScaleProfile>& profiles,
                        const std::vector<Product>& products) {
    const std::optional<ParsedBarcode> parsed = BarcodeParser::parseWithProfiles(code, profiles);
    const QString key = parsed ? parsed->productCode : code;
    const std::optional<BarcodeMatch> match = findByCode(products, key);
    if (!match) return {.addition = std::nullopt, .notice = QStringLiteral("Barcode %1 not found").arg(code)};

    const Product& product = products[match->index];
    CartAddition addition{.product = product};
    if (match->variantIndex) addition.variant = product.variants[*match->variantIndex];
    QString suffix;
    if (parsed && parsed->isWeight()) {
        addition.quantity = parsed->value;
        suffix = QStringLiteral(" · %1 kg").arg(parsed->value, 0, 'f', 3);
    } else if (parsed) {
        addition.overridePrice = parsed->value;
        suffix = QStringLiteral(" · %1 (price barcode)").arg(parsed->value, 0, 'f', 2);
    }
    ScanOutcome outcome;
    // The notice names the product in English whatever the interface language.
    outcome.notice = QStringLiteral("Added ") + product.localizedName(QStringLiteral("en")) + suffix;
    outcome.noticeDuration = std::chrono::seconds(1);
    outcome.addition = std::move(addition);
    return outcome;
}

}  // namespace kv
