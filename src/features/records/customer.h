#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kv {

// A customer of the local customers table (for customers that came with the catalogue, the id is
// also the server's).
struct Customer {
    std::int64_t id = 0;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> city;
    double balance = 0;  // amount owed; a sale that leaves something due raises it

    bool operator==(const Customer&) const = default;
    QString toString() const;
};

std::size_t qHash(const Customer& c, std::size_t seed = 0) noexcept;

}  // namespace kv
