#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <utility>

#include "core/json/json.h"
#include "core/json/json_writer.h"
#include "core/util/record_support.h"

namespace kv::records {

// A text a record may hold or not, read and used as a std::optional<QString> is (and converting to
// one), in the room of the QString alone: no text is the QString's null state, and a text given is
// never null (an empty one is kept as a non-null empty text). A record of a long list holds several
// such texts, most of them absent (a line's variant, its notes): 8 bytes less for each.
class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) {}                                            // NOLINT: as an optional
    OptionalText(QString text) : text_(held(std::move(text))) {}               // NOLINT
    OptionalText(const char* text) : OptionalText(QString::fromUtf8(text)) {}  // NOLINT
    OptionalText(const std::optional<QString>& text)                           // NOLINT
        : text_(text ? held(*text) : QString()) {}

    bool has_value() const { return !text_.isNull(); }  // NOLINT: as std::optional names it
    explicit operator bool() const { return has_value(); }
    const QString& operator*() const { return text_; }
    const QString* operator->() const { return &text_; }
    const QString& value() const {
        if (!has_value()) throw std::bad_optional_access();
        return text_;
    }
    QString value_or(const QString& other) const { return has_value() ? text_ : other; }
    void reset() { text_ = QString(); }
    operator std::optional<QString>() const {  // NOLINT: read where an optional is asked for
        return has_value() ? std::optional<QString>(text_) : std::nullopt;
    }

    friend bool operator==(const OptionalText& a, const OptionalText& b) {
        return a.has_value() == b.has_value() && a.text_ == b.text_;
    }
    friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a; }
    friend bool operator==(const OptionalText& a, const std::optional<QString>& b) {
        return a == OptionalText(b);
    }
    friend bool operator==(const OptionalText& a, const QString& b) { return a && *a == b; }
    friend bool operator==(const OptionalText& a, const char* b) { return a && *a == QString::fromUtf8(b); }

private:
    // A text given, never null: an empty one without a block of its own.
    static QString held(QString text) {
        if (text.isNull()) return QString::fromLatin1("", 0);
        return text;
    }

    QString text_;
};

// The kind K (a text kind of kinds.h) of a field the wire may leave out or send as null, held as an
// OptionalText: read, written, compared, hashed and shown as the std::optional<QString> of K is.
template <class K>
struct OptionalTextOf : K {
    using Type = OptionalText;
    static constexpr bool alwaysHeld = true;

    static Json toJson(const OptionalText& v) { return v ? K::toJson(*v) : Json(nullptr); }
    static void write(json::JsonWriter& w, const OptionalText& v) {
        if (v) {
            K::write(w, *v);
        } else {
            w.null();
        }
    }
    static std::size_t hash(const OptionalText& v) noexcept {
        return v ? record::hashValue(*v) ^ 0x5bd1e995u : 0x27d4eb2fu;
    }
    static QString text(const OptionalText& v) { return v ? record::textOf(*v) : QStringLiteral("null"); }
};

}  // namespace kv::records
