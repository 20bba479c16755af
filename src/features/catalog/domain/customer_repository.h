#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "features/records/customer.h"

namespace kv {

// The customers of the local database (pulled with the catalogue or created at the till). Synchronous
// database calls; database errors reach the caller as thrown.
class CustomerRepository {
public:
    virtual ~CustomerRepository();

    // Every customer, in the order the database gives them.
    virtual std::vector<Customer> getAllCustomers() = 0;
    virtual std::optional<Customer> getCustomerById(std::int64_t id) = 0;
    // Sets the balance to the given amount; an id without a customer changes nothing. A sale that
    // leaves something owing raises the balance through OrderRepository::createOrder instead, in the
    // order's own transaction.
    virtual void updateBalance(std::int64_t id, double balance) = 0;
};

}  // namespace kv
