#pragma once

#include <memory>

#include "features/catalog/domain/customer_repository.h"
#include "features/database/pos_database.h"

namespace kv {

// The customer store over the local customers table, and the one place that reads and writes
// customers: the till's search and the customers made at the till (for PosRepository) as well. It
// never calls the server.
class CustomerRepositoryImpl final : public CustomerRepository {
public:
    explicit CustomerRepositoryImpl(std::shared_ptr<PosDatabase> database);

    std::vector<Customer> getAllCustomers() override;
    std::optional<Customer> getCustomerById(std::int64_t id) override;
    void updateBalance(std::int64_t id, double balance) override;

    // At most 20 customers whose name, phone or e-mail holds the text (matched literally, ASCII
    // case ignored).
    std::vector<Customer> searchCustomers(const QString& text);
    // Adds a customer made at the till (a negative id, which imports never touch); the given id is
    // ignored. Gives the customer as stored.
    Customer createCustomer(const Customer& customer);

    static Customer toDomain(const db::CustomerEntity& row);
    static db::CustomersCompanion toRow(const Customer& customer);

private:
    std::shared_ptr<PosDatabase> db_;
};

}  // namespace kv
