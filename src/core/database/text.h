#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The one seam between the database's text and the records' text. The database layer speaks
// UTF-8 std::string, SQLite's own text: rows are bound, read, imported and indexed without a
// conversion, which a catalogue of 100,000 products would pay for on every import and search.
// Everything above it speaks QString. A row mapper converts every text field through these, and
// nothing else converts between the two.
namespace kv::db {

inline QString fromDb(const std::string& text) {
    return QString::fromStdString(text);
}

// A column's text as a statement gives it, without a copy on the way.
inline QString fromDb(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::optional<QString> fromDb(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

inline std::string toDb(const QString& text) {
    return text.toStdString();
}

inline std::optional<std::string> toDb(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return text->toStdString();
}

// The LIKE pattern "%<text>%" for "... LIKE ? ESCAPE '\\'", with "\\", "%" and "_" escaped: a "%" or
// "_" typed by a cashier is that character, not a wildcard.
inline std::string containsPattern(std::string_view text) {
    std::string pattern;
    pattern.reserve(text.size() + 8);
    pattern += '%';
    for (const char c : text) {
        if (c == '\\' || c == '%' || c == '_') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

}  // namespace kv::db
