/*
 * Rules on what a signed-in user may do to a staff account, with the role labels and counters of
 * the users tab. Role words are compared exactly, so a role in another case ranks 0. Both problem
 * functions rest on isOwnAccount() and answer with a translated reason, or an empty text when
 * nothing stands in the way.
 */
#include "features/staff/domain/staff_member.h"

#include <QStringList>

#include <algorithm>

#include "core/i18n/app_translations.h"

namespace kv {

namespace staff {

std::optional<bool> PinKept::readOptional(const json::Fields& f, std::string_view key) {
    const std::optional<QString> pin = f.optionalText(key);
    // Gives a definite false, never an empty optional, when neither key tells of a PIN.
    return (pin && !pin->isEmpty()) || (f.hasValue("has_pin") && f.boolean("has_pin", false));
}

}  // namespace staff

QString roleLabel(const QString& role) {
    QStringList words;
    for (const QString& word :
         QString(role).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '))) {
        // Doubled or leading underscores split into empty words; dropping them makes
        // "_branch__owner" read "Branch Owner".
        if (word.isEmpty()) continue;
        words << word.left(1).toUpper() + word.mid(1);
    }
    return words.join(QLatin1Char(' '));
}

bool canManageUser(const std::optional<QString>& actingRole, const StaffMember& member) {
    return !(actingRole.value_or(QString()) == QLatin1String("branch_manager") &&
             member.roleWord() == QLatin1String("branch_owner"));
}

bool isOwnAccount(const StaffActor& actor, std::int64_t memberId) {
    return actor.id && *actor.id == memberId;
}

QString removalProblem(const StaffActor& actor, std::int64_t memberId) {
    //% "You cannot delete the account you are signed in with"
    return isOwnAccount(actor, memberId) ? kv::tr("own_account_not_deleted") : QString();
}

QString roleChangeProblem(const StaffActor& actor, const StaffMember& stored, const QString& role) {
    if (!isOwnAccount(actor, stored.id)) return {};
    // The higher of the stored role and the one signed in with: neither may drop.
    const int now = std::max(staffRoleRank(stored.roleWord()), staffRoleRank(actor.role.value_or(QString())));
    //% "You cannot lower the role of the account you are signed in with"
    return staffRoleRank(role) < now ? kv::tr("own_role_not_lowered") : QString();
}

int staffRoleRank(const QString& role) {
    if (role == QLatin1String("branch_owner")) return 4;
    if (role == QLatin1String("branch_admin")) return 3;
    if (role == QLatin1String("branch_manager")) return 2;
    if (role == QLatin1String("cashier") || role == QLatin1String("waiter")) return 1;
    return 0;
}

StaffCounts staffCounts(const std::vector<StaffMember>& members) {
    StaffCounts c;
    for (const StaffMember& m : members) {
        ++c.total;
        // An owner or a waiter has no counter of its own, so the three role counters may add up to
        // less than the total.
        const QString role = m.roleWord();
        if (role == QLatin1String("branch_admin")) ++c.admins;
        if (role == QLatin1String("branch_manager")) ++c.managers;
        if (role == QLatin1String("cashier")) ++c.cashiers;
    }
    return c;
}

}  // namespace kv
