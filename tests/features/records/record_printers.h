#pragma once

#include <ostream>

// Lets GoogleTest print the domain records by their text form when an expectation fails.
namespace kv {

template <class T>
requires requires(const T& t) {
    t.toString();
}
void PrintTo(const T& value, std::ostream* os) {
    *os << value.toString().toStdString();
}

}  // namespace kv
