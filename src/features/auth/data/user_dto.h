#pragma once

#include "core/json/json.h"
#include "core/util/text_stream.h"
#include "features/auth/domain/entities/user.h"

namespace kv {

// A staff member as the back office sends it and as the terminal keeps it in the encrypted store:
// the user's own seven fields, read and written by the user's table.
//
// Reading is strict: "id" must be a JSON number (a fractional part is dropped, so 7.0 reads as 7;
// text such as "7" is refused); "name" and "email" must be text; "pin_code", "role", "branch_name"
// and "tenant_name" text or null, a missing key reading as null. Keys it does not know are ignored.
// Writing gives all seven keys in that order, nulls included. Its text form never shows the PIN.
struct UserDto : User {
    using TextStreamed = void;

    // Throws kv::Exception naming the key at fault (never its value: it may be the PIN).
    static UserDto fromJson(const Json& json);
    Json toJson() const { return records::toJson(*this); }

    User toDomain() const { return *this; }
    static UserDto fromDomain(const User& user) { return UserDto{user}; }

    // "UserDto(id: 7, name: ..., email: ..., role: ..., branchName: ..., tenantName: ...)"
    QString toString() const { return describeAs(QStringLiteral("UserDto")); }

    friend bool operator==(const UserDto&, const UserDto&) = default;
};

}  // namespace kv
