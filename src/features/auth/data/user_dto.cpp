#include "features/auth/data/user_dto.h"

#include <QDebug>

#include <cmath>
#include <limits>
#include <ostream>

#include "core/errors/exceptions.h"

namespace kv {
namespace {

[[noreturn]] void unreadable(const char* key, const char* why) {
    throw Exception(
        QStringLiteral("Unreadable user record: \"%1\" %2").arg(QLatin1String(key), QLatin1String(why)));
}

std::int64_t readId(const Json& json) {
    const auto it = json.find("id");
    if (it == json.end() || it->is_null()) unreadable("id", "is missing");
    if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            unreadable("id", "is out of range");
        }
        return static_cast<std::int64_t>(value);
    }
    if (it->is_number_float()) {
        // Some servers write whole numbers as 7.0; the fraction, if any, is dropped. A value beyond
        // the integer range would make the conversion undefined, so it is refused instead.
        const double value = std::trunc(it->get<double>());
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        if (!std::isfinite(value) || value < -kLimit || value >= kLimit) unreadable("id", "is out of range");
        return static_cast<std::int64_t>(value);
    }
    unreadable("id", "must be a number");
}

std::optional<QString> optionalText(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) unreadable(key, "must be text or null");
    return QString::fromStdString(it->get<std::string>());
}

QString requiredText(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) unreadable(key, "is missing");
    if (!it->is_string()) unreadable(key, "must be text");
    return QString::fromStdString(it->get<std::string>());
}

Json orNull(const std::optional<QString>& value) {
    return value ? Json(value->toStdString()) : Json(nullptr);
}

QString orNullText(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

}  // namespace

UserDto UserDto::fromJson(const Json& json) {
    if (!json.is_object()) throw Exception(QStringLiteral("Unreadable user record: not a JSON object"));
    UserDto dto;
    dto.id = readId(json);
    dto.name = requiredText(json, "name");
    dto.email = requiredText(json, "email");
    dto.pinCode = optionalText(json, "pin_code");
    dto.role = optionalText(json, "role");
    dto.branchName = optionalText(json, "branch_name");
    dto.tenantName = optionalText(json, "tenant_name");
    return dto;
}

Json UserDto::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name.toStdString();
    json["email"] = email.toStdString();
    json["pin_code"] = orNull(pinCode);
    json["role"] = orNull(role);
    json["branch_name"] = orNull(branchName);
    json["tenant_name"] = orNull(tenantName);
    return json;
}

User UserDto::toDomain() const {
    return User{id, name, email, pinCode, role, branchName, tenantName};
}

UserDto UserDto::fromDomain(const User& user) {
    return UserDto{user.id, user.name, user.email, user.pinCode, user.role, user.branchName, user.tenantName};
}

QString UserDto::toString() const {
    return QStringLiteral("UserDto(id: %1, name: %2, email: %3, role: %4, branchName: %5, tenantName: %6)")
        .arg(id)
        .arg(name, email, orNullText(role), orNullText(branchName), orNullText(tenantName));
}

QDebug operator<<(QDebug debug, const UserDto& dto) {
    QDebugStateSaver saver(debug);
    debug.noquote() << dto.toString();
    return debug;
}

std::ostream& operator<<(std::ostream& out, const UserDto& dto) {
    return out << dto.toString().toStdString();
}

}  // namespace kv
