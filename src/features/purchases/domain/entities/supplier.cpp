/*
 * Compares and hashes suppliers through one shared list of fields; a field missing from that list
 * would count in neither.
 */
#include "features/purchases/domain/entities/supplier.h"

#include <tuple>

#include "core/util/record_support.h"

namespace kv {

namespace {

auto fields(const Supplier& s) {
    // The tuple holds references, so it must not outlive the supplier it was made from.
    return std::tie(s.id, s.name, s.code, s.email, s.phone, s.address, s.taxNumber, s.contactPerson,
                    s.balance, s.creditLimit, s.paymentTermDays, s.status, s.notes, s.createdAt, s.updatedAt);
}

}  // namespace

bool Supplier::operator==(const Supplier& other) const {
    return record::sameFields(fields(*this), fields(other));
}

std::size_t qHash(const Supplier& supplier, std::size_t seed) noexcept {
    return record::hashTuple(record::kindSeed("Supplier", seed), fields(supplier));
}

}  // namespace kv
