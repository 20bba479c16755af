#pragma once

#include <concepts>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kv::db {

// One field of a change record: present (holding a value, which for a nullable column may be none)
// or absent (the statement does not name the column at all).
template <class T>
class Value {
public:
    Value() = default;

    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, Value> && std::constructible_from<T, U&&>) Value(U&& value)
        : value_(std::in_place, std::forward<U>(value)) {}

    static Value absent() { return Value(); }

    bool present() const { return value_.has_value(); }
    const T& value() const {
        if (!value_) throw std::logic_error("reading an absent field of a change record");
        return *value_;
    }

    bool operator==(const Value&) const = default;

private:
    std::optional<T> value_;
};

}  // namespace kv::db
