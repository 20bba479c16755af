/*
 * Works out how the staff editor's fields open, what each may hold and what a Save gives back,
 * without any widget. Opening the form fixes the offered roles and the lock, and later role
 * choices are checked against both. Each problem check returns an empty string for a good field,
 * so the form is valid when all of them are empty. Building the result checks nothing itself, so
 * validity has to be asked first.
 */
#include "features/staff/presentation/user_form.h"

#include <algorithm>

#include "core/i18n/app_translations.h"
#include "features/backoffice/domain/staff_roles.h"

namespace kv {

UserForm UserForm::of(const std::optional<StaffMember>& member, const StaffActor& actor) {
    const std::optional<QString>& actingRole = actor.role;
    UserForm f;
    f.editing = member.has_value();
    f.ownAccount = member && isOwnAccount(actor, member->id);
    f.offeredRoles = assignableRoleKeys(actingRole);
    f.restricted = actingRole.value_or(QString()) == QLatin1String("branch_manager");
    if (member) {
        f.name = member->name;
        f.email = member->email;
    }
    // A new account and a stored one without a role both start from cashier.
    const QString stored =
        member ? member->role.value_or(QStringLiteral("cashier")) : QStringLiteral("cashier");
    const bool offered =
        std::find(f.offeredRoles.begin(), f.offeredRoles.end(), stored) != f.offeredRoles.end();
    // Tested before the offered roles: an own role that is also on offer would otherwise open
    // unlocked.
    if (f.ownAccount) {
        // One's own role stays as it is: any other that could be chosen here is lower.
        f.role = member->role && !member->role->isEmpty() ? *member->role : actingRole.value_or(stored);
        f.roleLocked = true;
    } else if (offered) {
        f.role = stored;
    } else if (member && member->role && !member->role->isEmpty()) {
        f.role = stored;
        f.roleLocked = true;
    } else if (!f.offeredRoles.empty()) {
        // Reached when cashier is not on offer and no role is stored. With nothing offered the
        // role stays empty, which roleProblem() reports.
        f.role = f.offeredRoles.front();
    }
    return f;
}

void UserForm::chooseRole(const QString& key) {
    if (roleLocked) return;
    if (std::find(offeredRoles.begin(), offeredRoles.end(), key) != offeredRoles.end()) role = key;
}

QString UserForm::nameProblem() const {
    //% "Name is required"
    return name.trimmed().isEmpty() ? kv::tr("name_required") : QString();
}

QString UserForm::emailProblem() const {
    //% "Email is required"
    if (email.trimmed().isEmpty()) return kv::tr("email_required");
    //% "Invalid email address"
    if (!email.contains(QLatin1Char('@'))) return kv::tr("email_invalid");
    return {};
}

QString UserForm::passwordProblem() const {
    //% "Password is required"
    if (password.isEmpty()) return editing ? QString() : kv::tr("password_required");
    //% "Minimum %n characters"
    if (password.size() < kMinPasswordLength) return kv::tr("password_min_length", kMinPasswordLength);
    return {};
}

QString UserForm::pinProblem() const {
    if (pin.isEmpty()) return {};
    // Compares with '0' to '9' because QChar::isDigit() would also take digits of other scripts.
    // "12a4" fails here, "123" on its length.
    const bool digits = std::all_of(pin.begin(), pin.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits && pin.size() == kPinLength ? QString() : kv::tr("pin_must_be_4_digits");
}

QString UserForm::roleProblem() const {
    return role.isEmpty() ? kv::tr("no_role_to_assign") : QString();
}

bool UserForm::isValid() const {
    return nameProblem().isEmpty() && emailProblem().isEmpty() && passwordProblem().isEmpty() &&
           pinProblem().isEmpty() && roleProblem().isEmpty();
}

UserEditResult UserForm::result() const {
    return UserEditResult{
        .name = name.trimmed(),
        .email = email.trimmed(),
        .password = password.isEmpty() ? std::nullopt : std::optional(password),
        .pinCode = pin.isEmpty() ? std::nullopt : std::optional(pin),
        .role = role,
    };
}

}  // namespace kv
