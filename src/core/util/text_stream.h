#pragma once

#include <QString>

#include <concepts>
#include <iosfwd>
#include <utility>

class QDebug;

namespace kv {

// Writes a record's text form into a debug stream, unquoted, and into a standard stream (which
// test failures print).
QDebug writeText(QDebug debug, const QString& text);
std::ostream& writeText(std::ostream& out, const QString& text);

// A record that streams as its text form: it says so with `using TextStreamed = void;` and has a
// toString(). A wire form built on such a record streams as its own toString().
template <class T>
concept TextStreamed = requires(const T& v) {
    typename T::TextStreamed;
    { v.toString() } -> std::convertible_to<QString>;
};

template <class Stream, TextStreamed T>
requires requires(Stream&& s, const QString& text) {
    writeText(std::forward<Stream>(s), text);
}
decltype(auto) operator<<(Stream&& stream, const T& record) {
    return writeText(std::forward<Stream>(stream), record.toString());
}

}  // namespace kv
