#include "features/staff/domain/staff_member.h"

#include <QStringList>

#include "core/json/json_fields.h"

namespace kv {

StaffMember StaffMember::read(const Json& object, ErrorKind kind) {
    const json::Fields f(object, QStringLiteral("Unreadable user"), kind);
    StaffMember m;
    m.id = f.integer("id");
    m.name = f.optionalText("name").value_or(QString());
    m.email = f.optionalText("email").value_or(QString());
    m.role = f.optionalText("role");
    const std::optional<QString> pin = f.optionalText("pin_code");
    m.hasPin = (pin && !pin->isEmpty()) || (f.hasValue("has_pin") && f.boolean("has_pin", false));
    return m;
}

QString roleLabel(const QString& role) {
    QStringList words;
    for (const QString& word :
         QString(role).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '))) {
        if (word.isEmpty()) continue;
        words << word.left(1).toUpper() + word.mid(1);
    }
    return words.join(QLatin1Char(' '));
}

bool canManageUser(const std::optional<QString>& actingRole, const StaffMember& member) {
    return !(actingRole.value_or(QString()) == QLatin1String("branch_manager") &&
             member.roleWord() == QLatin1String("branch_owner"));
}

StaffCounts staffCounts(const std::vector<StaffMember>& members) {
    StaffCounts c;
    for (const StaffMember& m : members) {
        ++c.total;
        const QString role = m.roleWord();
        if (role == QLatin1String("branch_admin")) ++c.admins;
        if (role == QLatin1String("branch_manager")) ++c.managers;
        if (role == QLatin1String("cashier")) ++c.cashiers;
    }
    return c;
}

}  // namespace kv
