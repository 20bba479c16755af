#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/time/clock.h"
#include "core/time/key_time.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/catalog/presentation/logic/cart_sink.h"
#include "features/device/hardware/scale_profile.h"
#include "features/records/product.h"

namespace kv {

// Keyboard-wedge scanners type the code and then Enter, faster than anyone types by hand.
//
// ScanBuffer gathers the characters of one scan: a key typed more than 200 ms after the previous one
// (the gap in whole milliseconds) starts afresh; the main Enter key hands over what was gathered (the
// number pad's Enter is an ordinary key). The gap is measured between the times the window system
// says the keys were typed, so a scan the terminal gets to late, held up while it was busy, is still
// one scan; between keys that carry no such time, it is measured between their arrivals on the
// clock (see KeyTime). Only keys that type exactly one printable character count; keys without text
// (shift, arrows), with a longer text, or that type a control character (tab, backspace, the number
// pad's Enter) add nothing.
class ScanBuffer {
public:
    static constexpr std::chrono::milliseconds kMaxGap{200};

    enum class Key { mainEnter, other };

    explicit ScanBuffer(std::shared_ptr<Clock> clock);

    // One key-down, `typedAt` the window system's time of it (QKeyEvent::timestamp(), 0: none). Gives
    // the gathered code on the main Enter when there is one, and starts afresh.
    std::optional<QString> keyDown(Key key, const QString& text, quint64 typedAt = 0);

    const QString& buffer() const { return buffer_; }
    // Whether the last key began the code gathered now (it is its first character).
    bool lastKeyStartedCode() const { return started_; }
    void clear() { buffer_.clear(); }

private:
    std::shared_ptr<Clock> clock_;
    KeyTime previous_;
    QString buffer_;
    bool started_ = false;
};

// The code without its leading "0" characters (may be empty).
QString withoutLeadingZeros(const QString& code);

// What a scan does: the line that goes into the cart (none when nothing matched) and the notice that
// says so. A scale barcode (read with the scale profiles, else the default layout when there are
// none) names its product by the code inside it and carries a weight (the quantity, in kilograms)
// or a price (quantity 1, that price); any other code is looked up whole. The key is looked up as
// it is, then, when that finds nothing, without its leading zeros (unless nothing is left of it).
struct ScanOutcome {
    std::optional<CartAddition> addition;
    QString notice;  // "Added Tomatoes · 1.234 kg", "Barcode 123 not found"
    std::chrono::seconds noticeDuration{4};

    bool added() const { return addition.has_value(); }
};
// Finds the product (and variant) whose own code is exactly the one given.
using CodeLookup = std::function<std::optional<CodeMatch>(const QString& code)>;
ScanOutcome resolveScan(const QString& code, const std::vector<ScaleProfile>& profiles,
                        const CodeLookup& lookup);

}  // namespace kv
