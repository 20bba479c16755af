/*
 * Turns field values into hashes and debug text for records. Hashing a JSON value walks it
 * recursively, folding what it finds into one seed with combine, where order matters; kindSeed
 * gives a record its starting seed before its fields are folded in. The text side writes scalars
 * directly and passes JSON to a recursive helper that tracks depth. Nothing here keeps state
 * between calls, so the one rule to hold is that values comparing equal must hash equal.
 */
#include "core/util/record_support.h"

#include <QHash>

#include <charconv>
#include <functional>
#include <string>

namespace kv::record {

std::size_t hashValue(double v) noexcept {
    // -0.0 equals 0.0 and must hash alike.
    return std::hash<double>{}(v == 0.0 ? 0.0 : v);
}

std::size_t hashValue(std::int64_t v) noexcept {
    return std::hash<std::int64_t>{}(v);
}

std::size_t hashValue(int v) noexcept {
    return std::hash<int>{}(v);
}

std::size_t hashValue(bool v) noexcept {
    return v ? 0x9e3779b9u : 0x7f4a7c15u;
}

std::size_t hashValue(const QString& v) noexcept {
    return qHash(v);
}

std::size_t hashValue(const QDateTime& v) noexcept {
    // QDateTime equality compares the instant, so hash the instant.
    return v.isValid() ? std::hash<qint64>{}(v.toMSecsSinceEpoch()) : 0;
}

std::size_t hashValue(const Json& v) noexcept {
    // Starting from the type keeps null, an empty array and an empty object apart, while the
    // number types share one start because they can compare equal.
    std::size_t seed = static_cast<std::size_t>(v.is_number() ? Json::value_t::number_float : v.type());
    switch (v.type()) {
        case Json::value_t::boolean:
            combine(seed, hashValue(v.get<bool>()));
            break;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // Large integers may collide here: 9007199254740993 becomes the double
            // 9007199254740992. Equal numbers still hash alike.
            combine(seed, hashValue(v.get<double>()));
            break;
        case Json::value_t::string:
            combine(seed, std::hash<std::string>{}(v.get_ref<const std::string&>()));
            break;
        case Json::value_t::array:
            for (const auto& e : v) combine(seed, hashValue(e));
            break;
        case Json::value_t::object:
            for (const auto& [key, value] : v.items()) {
                combine(seed, std::hash<std::string>{}(key));
                combine(seed, hashValue(value));
            }
            break;
        default:
            break;
    }
    return seed;
}

bool sameDateTime(const QDateTime& a, const QDateTime& b) noexcept {
    if (a.isValid() != b.isValid()) return false;
    // Two invalid date-times count as the same, whatever their time specs.
    if (!a.isValid()) return true;
    // UTC, a fixed offset and a named zone all count as zoned, so 10:00Z equals 12:00+02:00, but a
    // local time at that instant differs from both.
    const bool aZoned = a.timeSpec() != Qt::LocalTime;
    const bool bZoned = b.timeSpec() != Qt::LocalTime;
    return aZoned == bZoned && a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch();
}

// `kind` is read up to its terminating null, so it must point to a null-terminated string.
std::size_t kindSeed(const char* kind, std::size_t seed) noexcept {
    combine(seed, qHash(QLatin1String(kind)));
    return seed;
}

QString textOf(double v) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    std::string text(buf, end);
    // "20" becomes "20.0", while "12.5", "1e+20", "inf" and "nan" each hold one of these
    // characters and stay as they are.
    if (text.find_first_of(".ein") == std::string::npos) text += ".0";
    return QString::fromStdString(text);
}

QString textOf(std::int64_t v) {
    return QString::number(v);
}

QString textOf(int v) {
    return QString::number(v);
}

QString textOf(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

QString textOf(const QString& v) {
    return v;
}

QString textOf(const QDateTime& v) {
    return v.isValid() ? v.toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

namespace {

// `depth` counts the containers around `v`; at the limit a scalar is still written, but an array
// or object, even an empty one, is cut.
QString jsonText(const Json& v, int depth) {
    // Deeper than any value read from outside can be, nothing is written out.
    if (v.is_structured() && depth >= kMaxJsonDepth) return QStringLiteral("...");
    switch (v.type()) {
        case Json::value_t::null:
            return QStringLiteral("null");
        case Json::value_t::string:
            return QString::fromStdString(v.get_ref<const std::string&>());
        case Json::value_t::number_float:
            return textOf(v.get<double>());
        case Json::value_t::array: {
            QString out = QStringLiteral("[");
            bool first = true;
            for (const auto& e : v) {
                if (!first) out += QStringLiteral(", ");
                first = false;
                out += jsonText(e, depth + 1);
            }
            return out + QLatin1Char(']');
        }
        case Json::value_t::object: {
            QString out = QStringLiteral("{");
            bool first = true;
            for (const auto& [key, value] : v.items()) {
                if (!first) out += QStringLiteral(", ");
                first = false;
                out += QString::fromStdString(key) + QStringLiteral(": ") + jsonText(value, depth + 1);
            }
            return out + QLatin1Char('}');
        }
        default:
            // Booleans and integers land here; an integer gets no ".0", so 7 and 7.0 read
            // differently though they hash alike.
            return QString::fromStdString(v.dump());
    }
}

}  // namespace

QString textOf(const Json& v) {
    return jsonText(v, 0);
}

}  // namespace kv::record
