#pragma once

#include <memory>

#include "features/pos/data/local/database/pos_database.h"
#include "features/pos/domain/repositories/customer_repository.h"

namespace kv {

// The customer store over the local customers table; it never calls the server.
class CustomerRepositoryImpl final : public CustomerRepository {
public:
    explicit CustomerRepositoryImpl(std::shared_ptr<PosDatabase> database);

    std::vector<Customer> getAllCustomers() override;
    std::optional<Customer> getCustomerById(std::int64_t id) override;
    void updateBalance(std::int64_t id, double balance) override;

    static Customer toDomain(const db::CustomerEntity& row);

private:
    std::shared_ptr<PosDatabase> db_;
};

}  // namespace kv
