#pragma once

#include <QString>

#include <string_view>

#include <nlohmann/json.hpp>

namespace kv {

// Every wire format, file and payload map keeps its key order and the difference between 7 and 7.0.
using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& s) {
    return s.toStdString();
}
inline QString toQ(const std::string& s) {
    return QString::fromStdString(s);
}

// The deepest nesting of arrays and objects taken from outside (a reply, a file, a stored column)
// or written out: far beyond any record of the terminal, and shallow enough that code working
// through a value recursively (the writer, comparisons, copies) cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 64;

// Parses text as JSON; gives a discarded value (is_discarded()) instead of throwing on bad input,
// and on a value nested deeper than kMaxJsonDepth, which is refused as soon as the parser reaches
// that depth (no part of it deeper than the limit is ever built). (Defined in json_text.cpp: the
// parser is compiled there only, not in every file that includes this header.)
Json parseJsonOrDiscarded(std::string_view text);
inline Json parseJsonOrDiscarded(const std::string& text) {
    return parseJsonOrDiscarded(std::string_view(text));
}

// Whether `value` nests arrays and objects no deeper than `maxDepth` (a scalar is depth 0, [] is 1).
// Found without recursion, and without looking deeper than the limit.
bool withinJsonDepth(const Json& value, int maxDepth = kMaxJsonDepth);

}  // namespace kv

// Lets QString values go straight into and out of Json values.
namespace nlohmann {
template <>
struct adl_serializer<QString> {
    static void to_json(ordered_json& j, const QString& s) { j = s.toStdString(); }
    static void from_json(const ordered_json& j, QString& s) {
        s = QString::fromStdString(j.get<std::string>());
    }
};
}  // namespace nlohmann

// The JSON type's own code is compiled once, in json_text.cpp, rather than again in every file that
// uses it (the member functions stay visible for inlining).
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
extern template class nlohmann::ordered_map<std::string, nlohmann::ordered_json>;
extern template class nlohmann::detail::serializer<nlohmann::ordered_json>;
extern template class nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json>;
extern template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::ordered_json>;
extern template class nlohmann::detail::lexer<
    nlohmann::ordered_json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
extern template class nlohmann::detail::parser<
    nlohmann::ordered_json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
