#pragma once

#include <QString>

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "core/json/json.h"
#include "features/auth/domain/entities/user.h"

class QDebug;

namespace kv {

// A staff member as the back office sends it and as the terminal keeps it in the encrypted store.
//
// Reading is strict: "id" must be a JSON number (a fractional part is dropped, so 7.0 reads as 7;
// text such as "7" is refused); "name" and "email" must be text; "pin_code", "role", "branch_name"
// and "tenant_name" text or null, a missing key reading as null. Keys it does not know are ignored.
// Writing gives all seven keys in that order, nulls included. Its text form never shows the PIN.
struct UserDto {
    std::int64_t id = 0;
    QString name;
    QString email;
    std::optional<QString> pinCode;
    std::optional<QString> role;
    std::optional<QString> branchName;
    std::optional<QString> tenantName;

    // Throws kv::Exception naming the key at fault (never its value: it may be the PIN).
    static UserDto fromJson(const Json& json);
    Json toJson() const;

    User toDomain() const;
    static UserDto fromDomain(const User& user);

    // "UserDto(id: 7, name: ..., email: ..., role: ..., branchName: ..., tenantName: ...)"
    QString toString() const;

    friend bool operator==(const UserDto&, const UserDto&) = default;
};

QDebug operator<<(QDebug debug, const UserDto& dto);
std::ostream& operator<<(std::ostream& out, const UserDto& dto);

}  // namespace kv
