#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::json {

// JSON text written straight into bytes, for lists too big to build as a document first (the list
// files of thousands of documents). What it writes is byte for byte what Json::dump() writes of the
// same values: no spaces, keys as given, integers as integers, a double in its shortest form with
// ".0" after a whole one (945.0, never 945), texts in UTF-8 with the same escapes.
class JsonWriter {
public:
    explicit JsonWriter(std::size_t reserve = 0) { out_.reserve(static_cast<qsizetype>(reserve)); }

    // '{' or '['; a comma before it when it follows a value.
    void open(char c) {
        comma();
        out_ += c;
        first_ = true;
    }
    void close(char c) {
        out_ += c;
        first_ = false;
    }
    // A key of an object: the value written next takes no comma.
    JsonWriter& key(std::string_view k);
    void integer(std::int64_t v);
    void number(double v);
    void boolean(bool v);
    void null();
    void text(const QString& s);
    void optionalText(const std::optional<QString>& s) { s ? text(*s) : null(); }
    void optionalInteger(const std::optional<std::int64_t>& v) { v ? integer(*v) : null(); }

    QByteArray take() { return std::move(out_); }

private:
    void comma() {
        if (!first_) out_ += ',';
        first_ = false;
    }

    QByteArray out_;
    bool first_ = true;
};

}  // namespace kv::json
