#include "core/json/json_text.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <string>

namespace kv {

Json parseJsonOrDiscarded(const std::string& text) {
    return Json::parse(text, nullptr, false);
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
    if (e != std::string::npos && e + 2 < text.size()) {
        std::size_t digits = e + 2;
        while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
    }
    return QString::fromStdString(text);
}

}  // namespace

QString jsonTextForm(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return QString::fromStdString(value.get_ref<const std::string&>());
        case Json::value_t::boolean:
            return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        case Json::value_t::number_integer:
            return QString::number(value.get<qint64>());
        case Json::value_t::number_unsigned:
            return QString::number(value.get<quint64>());
        case Json::value_t::number_float:
            return doubleText(value.get<double>());
        case Json::value_t::array: {
            QStringList items;
            for (const auto& item : value) items << jsonTextForm(item);
            return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
        case Json::value_t::object: {
            QStringList entries;
            for (const auto& [key, item] : value.items()) {
                entries << QString::fromStdString(key) + QStringLiteral(": ") + jsonTextForm(item);
            }
            return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
        }
        default:
            return QStringLiteral("null");
    }
}

}  // namespace kv

// The one copy of the JSON type's code (declared extern in json.h).
template class nlohmann::basic_json<nlohmann::ordered_map>;
template class nlohmann::ordered_map<std::string, nlohmann::ordered_json>;
template class nlohmann::detail::serializer<nlohmann::ordered_json>;
template class nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json>;
template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::ordered_json>;
template class nlohmann::detail::lexer<nlohmann::ordered_json,
                                       nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
template class nlohmann::detail::parser<
    nlohmann::ordered_json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
