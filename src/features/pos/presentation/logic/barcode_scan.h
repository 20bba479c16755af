#pragma once

#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/time/clock.h"
#include "features/device/hardware/scale_profile.h"
#include "features/pos/domain/entities/product.h"
#include "features/pos/presentation/logic/cart_sink.h"

namespace kv {

// Keyboard-wedge scanners type the code and then Enter, faster than anyone types by hand.
//
// ScanBuffer gathers the characters of one scan: a key that comes more than 200 ms after the
// previous one (the gap in whole milliseconds) starts afresh; the main Enter key hands over what was
// gathered (the number pad's Enter is an ordinary key). Only keys that type exactly one printable
// character count; keys without text (shift, arrows), with a longer text, or that type a control
// character (tab, backspace, the number pad's Enter) add nothing.
class ScanBuffer {
public:
    static constexpr std::chrono::milliseconds kMaxGap{200};

    enum class Key { mainEnter, other };

    explicit ScanBuffer(std::shared_ptr<Clock> clock);

    // One key-down. Gives the gathered code on the main Enter when there is one, and starts afresh.
    std::optional<QString> keyDown(Key key, const QString& text);

    const QString& buffer() const { return buffer_; }
    // Whether the last key began the code gathered now (it is its first character).
    bool lastKeyStartedCode() const { return started_; }
    void clear() { buffer_.clear(); }

private:
    std::shared_ptr<Clock> clock_;
    QDateTime previous_;
    QString buffer_;
    bool started_ = false;
};

// Which product a scanned code names, in the order of the list: the first product whose sku or
// barcode equals the code, or, when the code without its leading zeros is not empty, equals that;
// failing the product itself, the first of its variants tested the same way. Texts are compared
// whole and with their case; an absent barcode matches nothing.
struct BarcodeMatch {
    std::size_t index = 0;  // of the product in the list
    std::optional<std::size_t> variantIndex;
};
std::optional<BarcodeMatch> findByCode(const std::vector<Product>& products, const QString& code);

// The same answer as findByCode without a pass over the list: the codes of a list (skus and
// barcodes of the products and of their variants) sorted by their hash, with where each first
// stands. Built once per list (about a tenth of a second for 100,000 products with two variants
// each); a lookup then costs a few comparisons.
class ProductCodeIndex {
public:
    explicit ProductCodeIndex(const std::vector<Product>& products);

    // `products` is the list the index was built from.
    std::optional<BarcodeMatch> find(const std::vector<Product>& products, const QString& code) const;

private:
    struct Entry {
        std::size_t hash;
        std::uint32_t product;
        std::uint32_t variant;  // kOwn for the product's own sku or barcode
        bool operator<(const Entry& o) const {
            return hash != o.hash         ? hash < o.hash
                   : product != o.product ? product < o.product
                                          : variant < o.variant;
        }
    };
    static constexpr std::uint32_t kOwn = 0xFFFFFFFF;

    // The first place (product, then variant; own codes before variants) whose code equals `code`.
    std::optional<Entry> first(const std::vector<Product>& products, const QString& code) const;
    static bool comesFirst(const Entry& a, const Entry& b);

    std::vector<Entry> entries_;
};

// The code without its leading "0" characters (may be empty).
QString withoutLeadingZeros(const QString& code);

// What a scan does: the line that goes into the cart (none when nothing matched) and the notice that
// says so. A scale barcode (read with the scale profiles, else the default layout when there are
// none) names its product by the code inside it and carries a weight (the quantity, in kilograms)
// or a price (quantity 1, that price); any other code is looked up whole.
struct ScanOutcome {
    std::optional<CartAddition> addition;
    QString notice;  // "Added Tomatoes · 1.234 kg", "Barcode 123 not found"
    std::chrono::seconds noticeDuration{4};

    bool added() const { return addition.has_value(); }
};
ScanOutcome resolveScan(const QString& code, const std::vector<ScaleProfile>& profiles,
                        const std::vector<Product>& products);
// The same through an index of the list.
ScanOutcome resolveScan(const QString& code, const std::vector<ScaleProfile>& profiles,
                        const std::vector<Product>& products, const ProductCodeIndex& index);

}  // namespace kv
