/*
 * Appends JSON tokens to one byte buffer, with a single flag deciding where commas go. Each value
 * calls comma() before writing itself, and key() sets the flag again so that its value follows the
 * colon directly. No stack of open containers is kept: the caller must pair the brackets and write
 * a key before each value in an object.
 */
#include "core/json/json_writer.h"

#include <charconv>

namespace kv::json {

// The key is not escaped, so it must hold no quote, backslash or control character. Returning the
// writer allows key("id").integer(7), which gives "id":7.
JsonWriter& JsonWriter::key(std::string_view k) {
    comma();
    out_ += '"';
    out_.append(k.data(), static_cast<qsizetype>(k.size()));
    out_ += "\":";
    first_ = true;  // the value takes no comma
    return *this;
}

void JsonWriter::integer(std::int64_t v) {
    comma();
    char buffer[24];
    // to_chars writes no terminator, so the length comes from the end pointer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    out_.append(buffer, end - buffer);
}

void JsonWriter::number(double v) {
    comma();
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    out_.append(buffer, end - buffer);
    // A whole amount is written as the JSON library writes it: 945.0, never 945.
    if (std::string_view(buffer, static_cast<std::size_t>(end - buffer)).find_first_of(".e") ==
        std::string_view::npos)
        out_ += ".0";
}

void JsonWriter::boolean(bool v) {
    comma();
    out_ += v ? "true" : "false";
}

void JsonWriter::null() {
    comma();
    out_ += "null";
}

void JsonWriter::text(const QString& s) {
    comma();
    // Most texts are plain ASCII with nothing to escape: written as they are, with no copy of them
    // made first.
    const qsizetype at = out_.size();
    out_ += '"';
    bool plain = true;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\') {
            plain = false;
            break;
        }
        out_ += static_cast<char>(u);
    }
    if (plain) {
        out_ += '"';
        return;
    }
    // Cuts back to just before the opening quote but after the comma, so comma() must not be
    // called again.
    out_.resize(at);
    const QByteArray utf8 = s.toUtf8();
    out_ += '"';
    for (const char c : utf8) {
        // Unsigned, since UTF-8 bytes from 0x80 up could be negative as char and pass for control
        // characters below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (c == '\n') {
            out_ += "\\n";
        } else if (c == '\r') {
            out_ += "\\r";
        } else if (c == '\t') {
            out_ += "\\t";
        } else if (c == '\b') {
            out_ += "\\b";
        } else if (c == '\f') {
            out_ += "\\f";
        } else if (u < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += kHex[u >> 4];
            out_ += kHex[u & 0xF];
        } else {
            out_ += c;
        }
    }
    out_ += '"';
}

}  // namespace kv::json
