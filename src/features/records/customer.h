#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "core/util/record_fields.h"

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

    KV_RECORD(Customer, id, name, phone, email, address, city, balance)
};

}  // namespace kv
