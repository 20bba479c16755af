/*
 * Strict readers for the number and boolean kinds, plus the fallback time for stamps. Each
 * required read first reports a missing key, then hands over to the optional or plain reader, so
 * both forms apply the same checks and messages. Failures go through the Fields object, which
 * names the key.
 */
#include "core/records/record.h"

namespace kv::records {

std::optional<std::int64_t> WholeId::readOptional(const json::Fields& f, std::string_view key) {
    const Json* v = json::valueAt(f.object(), key);
    if (!v) return std::nullopt;
    if (!v->is_number()) f.fail(key, "must be a number");
    // The range check comes after the fraction is dropped: 7.9 is accepted as 7, but 0.5 becomes 0
    // and is refused.
    const auto whole = json::asWholeNumber(*v);
    if (!whole || *whole <= 0) f.fail(key, "is out of range");
    return whole;
}

std::int64_t WholeId::read(const json::Fields& f, std::string_view key) {
    if (!f.hasValue(key)) f.fail(key, "is missing");
    // The presence check above must stay, as readOptional gives an empty optional for an absent
    // key.
    return *readOptional(f, key);
}

std::optional<Money> Amount::readOptional(const json::Fields& f, std::string_view key) {
    const std::optional<double> number = f.optionalNumber(key);
    if (!number) return std::nullopt;
    const std::optional<Money> amount = Money::tryFromDouble(*number);
    if (!amount) f.fail(key, "is out of range");
    return amount;
}

Money Amount::read(const json::Fields& f, std::string_view key) {
    if (!f.hasValue(key)) f.fail(key, "is missing");
    return *readOptional(f, key);
}

std::optional<ExactAmount> Price::readOptional(const json::Fields& f, std::string_view key) {
    const std::optional<double> number = f.optionalNumber(key);
    if (!number) return std::nullopt;
    if (!std::isfinite(*number)) f.fail(key, "is out of range");
    return ExactAmount::of(*number);
}

ExactAmount Price::read(const json::Fields& f, std::string_view key) {
    if (!f.hasValue(key)) f.fail(key, "is missing");
    return *readOptional(f, key);
}

std::optional<bool> Boolean::readOptional(const json::Fields& f, std::string_view key) {
    if (!f.hasValue(key)) return std::nullopt;
    // The default is not used here, since absence was handled above.
    return f.boolean(key, false);
}

bool Boolean::read(const json::Fields& f, std::string_view key) {
    if (!f.hasValue(key)) f.fail(key, "is missing");
    return f.boolean(key, false);
}

QDateTime Stamp::whenAbsent(const Conversion& c) {
    // Stamps filled in by the same conversion share one time instead of each reading the clock.
    return c.now;
}

}  // namespace kv::records
