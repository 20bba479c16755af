/*
 * Turns key presses into scanned codes, and codes into cart additions with a notice. ScanBuffer
 * gathers characters until the main Enter hands over a code; resolveScan parses a code with the
 * scale profiles, looks up the product code found inside it, or else the whole code, and lets
 * outcomeOf build the result from the match. The lookup is either a pass over the list
 * (findByCode) or a search by hash (ProductCodeIndex), and both must rank matches alike. The index
 * holds places, not products, so it has to be used with the list it was built from.
 */
#include "features/pos/presentation/logic/barcode_scan.h"

#include <algorithm>

#include "features/device/barcode/barcode_parser.h"

namespace kv {

namespace {

// The four tests of one product or variant against the code and the code without leading zeros.
bool matches(const QString& sku, const std::optional<QString>& barcode, const QString& key,
             const QString& stripped) {
    if (sku == key) return true;
    if (barcode && *barcode == key) return true;
    // A code of zeros only, such as "000", strips to nothing; without this test it would match a
    // product whose sku is empty.
    if (stripped.isEmpty()) return false;
    return sku == stripped || (barcode && *barcode == stripped);
}

}  // namespace

// clock_ is declared before previous_, so it is already set when previous_ reads the time through
// it. The clock must not be null.
ScanBuffer::ScanBuffer(std::shared_ptr<Clock> clock) : clock_(std::move(clock)), previous_(clock_->now()) {}

std::optional<QString> ScanBuffer::keyDown(Key key, const QString& text) {
    const QDateTime now = clock_->now();
    // A gap of exactly 200 ms still continues the code, 201 ms drops it. This runs before the
    // Enter test, so an Enter that comes too late finds nothing to hand over.
    if (previous_.msecsTo(now) > kMaxGap.count() && !buffer_.isEmpty()) buffer_.clear();
    // Keys that add no character move the time on too: with a digit at 0 ms, shift at 150 and a
    // digit at 300, both digits stay in one code.
    previous_ = now;
    started_ = false;
    if (key == Key::mainEnter) {
        if (buffer_.isEmpty()) return std::nullopt;
        return std::exchange(buffer_, QString());
    }
    // The size counts UTF-16 units, so a character that needs two of them is left out.
    if (text.size() == 1 && text.at(0).isPrint()) {
        // Has to be read before the text is appended, while an empty buffer still marks the first
        // character.
        started_ = buffer_.isEmpty();
        buffer_ += text;
    }
    return std::nullopt;
}

QString withoutLeadingZeros(const QString& code) {
    // "00120" gives first = 2 and "120"; for "000" the loop stops at the size and the result is
    // empty.
    qsizetype first = 0;
    while (first < code.size() && code.at(first) == QLatin1Char('0')) ++first;
    return code.mid(first);
}

std::optional<BarcodeMatch> findByCode(const std::vector<Product>& products, const QString& code) {
    const QString stripped = withoutLeadingZeros(code);
    // Place in the list counts for more than how exact the match is: a product that equals only
    // the stripped code wins over a later one that equals the whole code.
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

ProductCodeIndex::ProductCodeIndex(const std::vector<Product>& products) {
    std::size_t codes = 0;
    // At most a sku and a barcode for each product and variant: a product with 3 variants counts 2
    // + 6 = 8.
    for (const Product& p : products) codes += 2 + 2 * p.variants.size();
    entries_.reserve(codes);
    const auto add = [this](const QString& code, std::uint32_t product, std::uint32_t variant) {
        // Only the hash of the text is kept, so first() must hash in the same way and compare the
        // texts themselves.
        entries_.push_back({qHash(code), product, variant});
    };
    for (std::uint32_t i = 0; i < products.size(); ++i) {
        const Product& p = products[i];
        add(p.sku, i, kOwn);
        if (p.barcode && *p.barcode != p.sku) add(*p.barcode, i, kOwn);
        for (std::uint32_t v = 0; v < p.variants.size(); ++v) {
            const ProductVariant& variant = p.variants[v];
            add(variant.sku, i, v);
            if (variant.barcode && *variant.barcode != variant.sku) add(*variant.barcode, i, v);
        }
    }
    // Own codes sort after the variants of the same product (kOwn is the largest), so they are
    // told apart when a place is chosen.
    std::sort(entries_.begin(), entries_.end());
}

std::optional<ProductCodeIndex::Entry> ProductCodeIndex::first(const std::vector<Product>& products,
                                                               const QString& code) const {
    const std::size_t hash = qHash(code);
    // Product 0 and variant 0 make the smallest entry with this hash, so the search lands at the
    // start of its run.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{hash, 0, 0});
    std::optional<Entry> best;
    for (; it != entries_.end() && it->hash == hash; ++it) {
        if (it->product >= products.size()) continue;
        const Product& p = products[it->product];
        bool equal = false;
        if (it->variant == kOwn) {
            equal = p.sku == code || (p.barcode && *p.barcode == code);
        } else if (it->variant < p.variants.size()) {
            const ProductVariant& v = p.variants[it->variant];
            equal = v.sku == code || (v.barcode && *v.barcode == code);
        }
        // The run is read to its end because the sort puts variants before the product's own code.
        // If product 4 and its variant 0 share a code, (4, 0) is met first and (4, kOwn) then
        // replaces it.
        if (equal && (!best || comesFirst(*it, *best))) best = *it;
    }
    return best;
}

bool ProductCodeIndex::comesFirst(const Entry& a, const Entry& b) {
    // The earlier product; within one product its own code before any variant, then the earlier
    // variant: the order in which the list is searched.
    if (a.product != b.product) return a.product < b.product;
    // Two own entries of one product give false, as an order must for equals.
    if (a.variant == kOwn || b.variant == kOwn) return a.variant == kOwn && b.variant != kOwn;
    return a.variant < b.variant;
}

std::optional<BarcodeMatch> ProductCodeIndex::find(const std::vector<Product>& products,
                                                   const QString& code) const {
    const QString stripped = withoutLeadingZeros(code);
    std::optional<Entry> best = first(products, code);
    // Takes the earlier of the two places, as findByCode would: if "0012" is found at product 5
    // and "12" at product 2, product 2 wins. A code without leading zeros needs no second search.
    if (!stripped.isEmpty() && stripped != code) {
        const std::optional<Entry> other = first(products, stripped);
        if (other && (!best || comesFirst(*other, *best))) best = other;
    }
    if (!best) return std::nullopt;
    if (best->variant == kOwn) return BarcodeMatch{best->product, std::nullopt};
    return BarcodeMatch{best->product, best->variant};
}

namespace {

ScanOutcome outcomeOf(const QString& code, const std::optional<ParsedBarcode>& parsed,
                      const std::vector<Product>& products, const std::optional<BarcodeMatch>& match);

}  // namespace

ScanOutcome resolveScan(const QString& code, const std::vector<ScaleProfile>& profiles,
                        const std::vector<Product>& products, const ProductCodeIndex& index) {
    const std::optional<ParsedBarcode> parsed = BarcodeParser::parseWithProfiles(code, profiles);
    return outcomeOf(code, parsed, products, index.find(products, parsed ? parsed->productCode : code));
}

ScanOutcome resolveScan(const QString& code, const std::vector<ScaleProfile>& profiles,
                        const std::vector<Product>& products) {
    const std::optional<ParsedBarcode> parsed = BarcodeParser::parseWithProfiles(code, profiles);
    return outcomeOf(code, parsed, products, findByCode(products, parsed ? parsed->productCode : code));
}

namespace {

ScanOutcome outcomeOf(const QString& code, const std::optional<ParsedBarcode>& parsed,
                      const std::vector<Product>& products, const std::optional<BarcodeMatch>& match) {
    // Shows the code as scanned, not the product code inside a scale barcode, and keeps the
    // default 4 seconds.
    if (!match) return {.addition = std::nullopt, .notice = QStringLiteral("Barcode %1 not found").arg(code)};

    const Product& product = products[match->index];
    CartAddition addition{.product = product};
    if (match->variantIndex) addition.variant = product.variants[*match->variantIndex];
    QString suffix;
    // A weight of 1.5 becomes the quantity and " · 1.500 kg"; a price of 12.5 becomes
    // overridePrice and " · 12.50 (price barcode)", with the quantity left at its default.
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

}  // namespace

}  // namespace kv
