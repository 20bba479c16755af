#include "features/auth/data/user_dto.h"

#include "core/json/json_fields.h"

namespace kv {

UserDto UserDto::fromJson(const Json& object) {
    const json::Fields f(object, QStringLiteral("Unreadable user record"));
    UserDto dto;
    dto.id = f.wholeNumber("id");
    dto.name = f.text("name");
    dto.email = f.text("email");
    dto.pinCode = f.optionalText("pin_code");
    dto.role = f.optionalText("role");
    dto.branchName = f.optionalText("branch_name");
    dto.tenantName = f.optionalText("tenant_name");
    return dto;
}

Json UserDto::toJson() const {
    return Json{
        {"id", id},
        {"name", name.toStdString()},
        {"email", email.toStdString()},
        {"pin_code", json::textOrNull(pinCode)},
        {"role", json::textOrNull(role)},
        {"branch_name", json::textOrNull(branchName)},
        {"tenant_name", json::textOrNull(tenantName)},
    };
}

}  // namespace kv
