#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/records/record.h"
#include "features/purchases/domain/entities/purchasing_record.h"

namespace kv {

// clang-format off
#define KV_SUPPLIER_FIELDS(X)                                                                    \
    X(id,              records::Text,         "id",              required,           {})         \
    X(name,            records::Text,         "name",            required,           {})         \
    X(code,            records::Text,         "code",            optional,           {})         \
    X(email,           records::Text,         "email",           optional,           {})         \
    X(phone,           records::Text,         "phone",           optional,           {})         \
    X(address,         records::Text,         "address",         optional,           {})         \
    X(taxNumber,       records::Text,         "taxNumber",       optional,           {})         \
    X(contactPerson,   records::Text,         "contactPerson",   optional,           {})         \
    X(balance,         records::Amount,       "balance",         orEmpty,            {})         \
    X(creditLimit,     records::Amount,       "creditLimit",     orEmpty,            {})         \
    X(paymentTermDays, records::WholeCount,   "paymentTermDays", orEmpty,            {})         \
    X(status,          records::Text,         "status",          orDefault("active"), {})        \
    X(notes,           records::LongText,     "notes",           optional,           {})         \
    X(createdAt,       purchasing::Stamp,     "createdAt",       optional,           {})         \
    X(updatedAt,       purchasing::Stamp,     "updatedAt",       optional,           {})
// clang-format on

// A supplier as the back office keeps it. The terminal reads only `id` and `name` (to choose the
// supplier of an order); the rest is carried and counts for equality. The wire form
// (SupplierDto) has the same fields; here a time stamp the server left out is the time it was
// read.
struct Supplier {
    KV_DESCRIBED_RECORD_WITH(Supplier, KV_PURCHASING_RULES, KV_SUPPLIER_FIELDS)
    static constexpr records::Reading reading{"Unreadable supplier"};
};

}  // namespace kv
