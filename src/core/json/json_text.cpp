/*
 * Turns JSON text into a value and a value into text for people, with one nesting limit,
 * kMaxJsonDepth, on both. Parsing feeds the library's event parser into a builder that counts open
 * containers, so too deep an input ends as a discarded value rather than an exception. A value
 * that is already built is measured with an explicit stack instead of recursion. The text form
 * recurses, but stops at the same limit; it leaves strings unquoted and unescaped, so it is not
 * meant to be parsed again.
 */
#include "core/json/json_text.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kv {

namespace {

// The standard tree builder, refusing (and so ending the parse) at an array or object that would
// open deeper than the limit.
class DepthLimitedBuilder {
public:
    // The false turns the library's exceptions off: a syntax error then comes back as a false
    // result. The builder fills `result` by reference, so that must outlive it.
    DepthLimitedBuilder(Json& result, int maxDepth) : builder_(result, false), maxDepth_(maxDepth) {}

    bool null() { return builder_.null(); }
    bool boolean(bool v) { return builder_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return builder_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return builder_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) {
        return builder_.number_float(v, text);
    }
    bool string(Json::string_t& v) { return builder_.string(v); }
    bool binary(Json::binary_t& v) { return builder_.binary(v); }
    bool key(Json::string_t& k) { return builder_.key(k); }
    // The depth is tested first, so the inner builder never sees a refused container; returning
    // false is what stops the parser.
    bool start_object(std::size_t n) { return deeper() && builder_.start_object(n); }
    bool end_object() {
        // Undoes the count made at the opening, so siblings do not add up: [[],[]] reaches depth
        // 2, not 3.
        --depth_;
        return builder_.end_object();
    }
    bool start_array(std::size_t n) { return deeper() && builder_.start_array(n); }
    bool end_array() {
        --depth_;
        return builder_.end_array();
    }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
        return builder_.parse_error(at, token, e);
    }

private:
    // The outermost container counts as 1. With a limit of 2, [[1]] passes and [[[1]]] is refused
    // at its third bracket.
    bool deeper() { return ++depth_ <= maxDepth_; }

    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    int maxDepth_;
    int depth_ = 0;
};

}  // namespace

Json parseJsonOrDiscarded(std::string_view text) {
    Json result;
    DepthLimitedBuilder builder(result, kMaxJsonDepth);
    const char* begin = text.data();
    // On failure `result` may hold the part built so far, so a fresh discarded value is returned
    // instead. Empty text and anything after the first value fail too.
    if (!Json::sax_parse(begin, begin + text.size(), &builder)) return Json(Json::value_t::discarded);
    return result;
}

// Counts as the builder does, the outermost container being 1; a scalar passes whatever the limit.
bool withinJsonDepth(const Json& value, int maxDepth) {
    std::vector<std::pair<const Json*, int>> open{{&value, 1}};
    while (!open.empty()) {
        // Copied out, not referenced, because pop_back() destroys the entry.
        const auto [at, depth] = open.back();
        open.pop_back();
        if (!at->is_structured()) continue;
        if (depth > maxDepth) return false;
        for (const Json& child : *at) open.emplace_back(&child, depth + 1);
    }
    return true;
}

namespace {

// Shortest text that reads back as the same double, with ".0" added to whole numbers so that a
// floating-point value never looks like an integer. Very large and very small magnitudes use an
// exponent ("1e+21", "1e-7").
QString doubleText(double d) {
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    const double magnitude = std::fabs(d);
    // Zero is named apart because it lies below 1e-6 and would otherwise get an exponent; here it
    // becomes "0.0".
    if (magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21)) {
        const auto result = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
        std::string text(buf, result.ptr);
        if (text.find('.') == std::string::npos) text += ".0";
        return QString::fromStdString(text);
    }
    const auto result = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string text(buf, result.ptr);
    // "1e-07" -> "1e-7", "1e+21" stays.
    const auto e = text.find('e');
    // Skips the 'e' and the sign. For "1e-07" the digits start at index 3, one zero goes, and the
    // loop's bound keeps the last digit.
    if (e != std::string::npos && e + 2 < text.size()) {
        std::size_t digits = e + 2;
        while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
    }
    return QString::fromStdString(text);
}

// `depth` is the number of containers around the value, so the outermost has 0 and exactly
// kMaxJsonDepth levels are written.
QString textForm(const Json& value, int depth) {
    // What lies deeper than any value read from outside can be is not written out.
    if (value.is_structured() && depth >= kMaxJsonDepth) return QStringLiteral("...");
    switch (value.type()) {
        case Json::value_t::string:
            return QString::fromStdString(value.get_ref<const std::string&>());
        case Json::value_t::boolean:
            return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        case Json::value_t::number_integer:
            return QString::number(value.get<qint64>());
        // Read apart from signed integers, so values above the signed 64-bit maximum keep their
        // digits.
        case Json::value_t::number_unsigned:
            return QString::number(value.get<quint64>());
        case Json::value_t::number_float:
            return doubleText(value.get<double>());
        case Json::value_t::array: {
            QStringList items;
            for (const auto& item : value) items << textForm(item, depth + 1);
            return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
        case Json::value_t::object: {
            QStringList entries;
            for (const auto& [key, item] : value.items()) {
                entries << QString::fromStdString(key) + QStringLiteral(": ") + textForm(item, depth + 1);
            }
            return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
        }
        // Also takes in discarded and binary values, so a failed parse reads "null".
        default:
            return QStringLiteral("null");
    }
}

}  // namespace

QString jsonTextForm(const Json& value) {
    return textForm(value, 0);
}

}  // namespace kv

// The one copy of the JSON type's code (declared extern in json.h).
template class nlohmann::basic_json<nlohmann::ordered_map>;
// Instantiating basic_json does not instantiate every member of the templates it uses, so these
// are named one by one.
template class nlohmann::ordered_map<std::string, nlohmann::ordered_json>;
template class nlohmann::detail::serializer<nlohmann::ordered_json>;
template class nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json>;
template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::ordered_json>;
// The iterator is part of the type: this covers parsing from a std::string's iterators, not from
// the char pointers used above.
template class nlohmann::detail::lexer<nlohmann::ordered_json,
                                       nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
template class nlohmann::detail::parser<
    nlohmann::ordered_json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
