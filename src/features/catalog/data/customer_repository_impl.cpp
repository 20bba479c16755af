#include "features/catalog/data/customer_repository_impl.h"

#include <utility>

#include "core/database/text.h"

namespace kv {

CustomerRepositoryImpl::CustomerRepositoryImpl(std::shared_ptr<PosDatabase> database)
    : db_(std::move(database)) {}

Customer CustomerRepositoryImpl::toDomain(const db::CustomerEntity& row) {
    return Customer{
        .id = row.id,
        .name = db::fromDb(row.name),
        .phone = db::fromDb(row.phone),
        .email = db::fromDb(row.email),
        .address = db::fromDb(row.address),
        .city = db::fromDb(row.city),
        .balance = row.balance,
    };
}

// The id is not carried over: createCustomer takes it from the insert.
db::CustomersCompanion CustomerRepositoryImpl::toRow(const Customer& customer) {
    auto row = db::CustomersCompanion::insert(db::toDb(customer.name));
    row.phone = db::toDb(customer.phone);
    row.email = db::toDb(customer.email);
    row.address = db::toDb(customer.address);
    row.city = db::toDb(customer.city);
    row.balance = customer.balance;
    return row;
}

std::vector<Customer> CustomerRepositoryImpl::getAllCustomers() {
    std::vector<Customer> customers;
    for (const auto& row : db_->customers().select()) customers.push_back(toDomain(row));
    return customers;
}

std::optional<Customer> CustomerRepositoryImpl::getCustomerById(std::int64_t id) {
    auto query = db::Query::filter("\"id\" = ?", id);
    const auto row = db_->customers().selectSingle(query.limitedTo(1));
    if (!row) return std::nullopt;
    return toDomain(*row);
}

// Replaces the stored balance, it does not add to it: 25 over a stored 10 leaves 25.
void CustomerRepositoryImpl::updateBalance(std::int64_t id, double balance) {
    db::CustomersCompanion change;
    change.balance = balance;
    db_->customers().update(change, db::Query::filter("\"id\" = ?", id));
}

std::vector<Customer> CustomerRepositoryImpl::searchCustomers(const QString& text) {
    // Escaped so that typed wildcards are literal: "50%" becomes "%50\%%".
    const std::string pattern = db::containsPattern(db::toDb(text));
    auto query = db::Query::filter(
        "\"name\" LIKE ? ESCAPE '\\' OR \"phone\" LIKE ? ESCAPE '\\' OR \"email\" LIKE ? ESCAPE '\\'",
        pattern, pattern, pattern);
    std::vector<Customer> customers;
    // At most 20 customers come back, even when more match.
    for (const auto& row : db_->customers().select(query.limitedTo(20))) customers.push_back(toDomain(row));
    return customers;
}

Customer CustomerRepositoryImpl::createCustomer(const Customer& customer) {
    // The copy keeps the caller's fields, and any id they passed in is overwritten.
    Customer created = customer;
    created.id = db_->insertTillCustomer(toRow(customer));
    return created;
}

}  // namespace kv
