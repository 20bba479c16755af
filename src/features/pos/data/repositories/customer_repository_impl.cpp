#include "features/pos/data/repositories/customer_repository_impl.h"

#include <utility>

namespace kv {

namespace {

// A null column stays null instead of becoming an empty string, so a missing phone can be told
// from a blank one.
std::optional<QString> text(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return QString::fromStdString(*value);
}

}  // namespace

CustomerRepositoryImpl::CustomerRepositoryImpl(std::shared_ptr<PosDatabase> database)
    : db_(std::move(database)) {}

Customer CustomerRepositoryImpl::toDomain(const db::CustomerEntity& row) {
    return Customer{
        .id = row.id,
        .name = QString::fromStdString(row.name),
        .phone = text(row.phone),
        .email = text(row.email),
        .address = text(row.address),
        .city = text(row.city),
        .balance = row.balance,
    };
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

// The balance given replaces the stored one and is not added to it, so callers pass the final
// figure.
void CustomerRepositoryImpl::updateBalance(std::int64_t id, double balance) {
    db::CustomersCompanion change;
    change.balance = balance;
    db_->customers().update(change, db::Query::filter("\"id\" = ?", id));
}

}  // namespace kv
