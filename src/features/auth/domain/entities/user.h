#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace kv {

// A staff member who may sign in on this terminal.
struct User {
    std::int64_t id = 0;
    QString name;
    QString email;
    std::optional<QString> pinCode;  // compared character for character; none never matches
    std::optional<QString>
        role;  // "cashier", "waiter", "branch_manager", "branch_admin", "branch_owner", ...
    std::optional<QString> branchName;
    std::optional<QString> tenantName;

    bool operator==(const User&) const = default;

    // The privileged roles open the management panel (compared exactly).
    bool isPrivileged() const;

    // "User(id: 3, name: ..., email: ..., role: ..., branchName: ..., tenantName: ...)": never the PIN.
    QString toString() const { return describeAs(QStringLiteral("User")); }
    // The same text form under another type name (the wire form's).
    QString describeAs(const QString& type) const;
};

}  // namespace kv
