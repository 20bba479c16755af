/*
 * Writes out the text form and hash of Customer by hand, over the same fields its KV_RECORD names;
 * hashing a field that equality ignores would let equal customers hash differently.
 */
#include "features/records/customer.h"

#include "core/util/record_support.h"

namespace kv {

QString Customer::toString() const {
    return record::TextForm("Customer")
        .field("id", id)
        .field("name", name)
        .field("phone", phone)
        .field("email", email)
        .field("address", address)
        .field("city", city)
        .field("balance", balance)
        .done();
}

std::size_t qHash(const Customer& c, std::size_t seed) noexcept {
    return record::hashFields(seed, c.id, c.name, c.phone, c.email, c.address, c.city, c.balance);
}

}  // namespace kv
