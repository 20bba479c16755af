/*
 * Reads, classifies and writes record ids, which are held as text even when the server numbers its
 * records. Being an integer or temporary is worked out from that text on each call, so no flag can
 * disagree with it. pathSegment relies on isPlainToken to refuse an id before it becomes part of a
 * path.
 */
#include "core/offline/record_id.h"

#include <QHashFunctions>
#include <QUrl>

#include <cmath>

#include "core/errors/exceptions.h"

namespace kv {

std::optional<RecordId> RecordId::fromJson(const Json& value) {
    if (value.is_number_integer()) return RecordId(QString::number(value.get<std::int64_t>()));
    if (value.is_number_unsigned()) return RecordId(QString::number(value.get<std::uint64_t>()));
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 7.0 becomes "7", while 7.5 gives nothing. The bound lies just under 2^53, where doubles
        // still hold every whole number, so the cast is exact.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return RecordId(QString::number(static_cast<std::int64_t>(d)));
    }
    if (value.is_string()) {
        QString text = QString::fromStdString(value.get<std::string>());
        if (text.isEmpty()) return std::nullopt;
        return RecordId(std::move(text));
    }
    return std::nullopt;
}

std::optional<std::int64_t> RecordId::toInteger() const {
    bool ok = false;
    const qlonglong v = text_.toLongLong(&ok);
    // Ids compare by their text, so only the spelling that prints back unchanged counts: "-0"
    // parses as 0, prints "0", and stays a text.
    if (!ok || QString::number(v) != text_) return std::nullopt;  // "007", "+7", " 7" are no integers
    return v;
}

bool RecordId::isTemporary() const {
    const auto v = toInteger();
    return v && *v < 0;
}

bool RecordId::isPlainToken(const QString& text) {
    // The dots are allowed characters, but alone these two would be read as steps in the path.
    if (text.isEmpty() || text.size() > 128 || text == QLatin1String(".") || text == QLatin1String(".."))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == '-' || u == '_' || u == '.' || u == '~';
        if (!plain) return false;
    }
    return true;
}

QString RecordId::pathSegment() const {
    if (!isPlainToken(text_))
        throw Exception(QStringLiteral("The record's id cannot be used in a request"), ErrorKind::Other);
    return QString::fromLatin1(QUrl::toPercentEncoding(text_));
}

Json RecordId::toJson(bool integer) const {
    if (integer) {
        // A text id falls through and is written as a string even when an integer was asked for.
        if (const auto v = toInteger()) return *v;
    }
    return text_.toStdString();
}

std::size_t qHash(const RecordId& id, std::size_t seed) noexcept {
    // Hashes the same text that equality compares, so equal ids get equal hashes.
    return qHash(id.text(), seed);
}

}  // namespace kv
