#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/records/record.h"

namespace kv {

namespace purchasing {

// A date-time as purchasing reads it (ISO-8601; with a zone or an offset the instant in UTC,
// without it local time) and writes it ("2025-03-01T08:00:00.000", "Z" added for UTC). One the
// server left out of a record it keeps is the time the record was read.
struct DateTime {
    using Type = QDateTime;
    static std::optional<QDateTime> readOptional(const json::Fields& f, std::string_view key);
    static Json toJson(const QDateTime& at);
    static QDateTime whenAbsent(const records::Conversion& c) { return c.now; }
};

}  // namespace purchasing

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
    X(createdAt,       purchasing::DateTime,  "createdAt",       optional,           {})         \
    X(updatedAt,       purchasing::DateTime,  "updatedAt",       optional,           {})
// clang-format on

// A supplier as the back office keeps it. The terminal reads only `id` and `name` (to choose the
// supplier of an order); the rest is carried and counts for equality. The wire form
// (SupplierDto) has the same fields; here a time stamp the server left out is the time it was
// read.
struct Supplier {
    KV_DESCRIBED_RECORD_WITH(Supplier,
                             (record::Rules{record::Equality::KeepingZones, record::Text::NameOnly}),
                             KV_SUPPLIER_FIELDS)
    static constexpr records::Reading reading{"Unreadable supplier"};
};

}  // namespace kv
