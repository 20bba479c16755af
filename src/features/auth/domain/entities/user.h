#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "core/records/record.h"

namespace kv {

// clang-format off
#define KV_USER_FIELDS(X)                                                        \
    X(id,         records::WholeNumber, "id",          required, {})             \
    X(name,       records::Text,        "name",        required, {})             \
    X(email,      records::Text,        "email",       required, {})             \
    X(pinCode,    records::SecretText,  "pin_code",    optional, {})             \
    X(role,       records::Text,        "role",        optional, {})             \
    X(branchName, records::Text,        "branch_name", optional, {})             \
    X(tenantName, records::Text,        "tenant_name", optional, {})
// clang-format on

// A staff member who may sign in on this terminal. The PIN is compared character for character
// (none never matches); the role is "cashier", "waiter", "branch_manager", "branch_admin",
// "branch_owner", ...
struct User {
    KV_DESCRIBED_RECORD(User, KV_USER_FIELDS)
    static constexpr records::Reading reading{"Unreadable user record"};

    // The privileged roles open the management panel (compared exactly).
    bool isPrivileged() const;

    // "User(id: 3, name: ..., email: ..., role: ..., branchName: ..., tenantName: ...)": never the PIN;
    // describeAs gives the same under another type name (the wire form's).
    QString describeAs(const QString& type) const { return records::text(*this, type); }
};

}  // namespace kv
