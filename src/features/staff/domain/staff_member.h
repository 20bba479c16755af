#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/errors/error.h"
#include "core/json/json.h"
#include "core/offline/queued_marks.h"

namespace kv {

// A staff account as the users tab lists it. The PIN never reaches it: only whether the account has
// one ("pin_code" not empty, or the server's "has_pin").
struct StaffMember {
    std::int64_t id = 0;
    QString name;
    QString email;
    std::optional<QString> role;  // "cashier", "waiter", "branch_manager", "branch_admin", "branch_owner"
    bool hasPin = false;
    // This terminal's writes of the account still in the offline queue (set by the list); none
    // when nothing waits.
    std::optional<QueuedMark> queued;

    // The role word, empty when the record has none.
    QString roleWord() const { return role.value_or(QString()); }

    bool operator==(const StaffMember&) const = default;

    // Reads a record of the staff list; missing texts read as empty.
    static StaffMember read(const Json& object, ErrorKind kind);
};

// "branch_manager" gives "Branch Manager": every "_" a blank, each word's first letter in upper case.
QString roleLabel(const QString& role);

// Whether the signed-in role may edit or delete `member`: everyone may, except a branch manager
// acting on a branch owner.
bool canManageUser(const std::optional<QString>& actingRole, const StaffMember& member);

// Who works on the staff accounts: the signed-in user's id and role (none when nobody is signed in).
struct StaffActor {
    std::optional<std::int64_t> id;
    std::optional<QString> role;
    bool operator==(const StaffActor&) const = default;
};

// The account one is signed in with is theirs to edit, never to remove or to lower: that would
// lock them, and with an owner's account the shop, out of the terminal.
bool isOwnAccount(const StaffActor& actor, std::int64_t memberId);
// Why `memberId` may not be removed by `actor` (their own account), empty when it may.
QString removalProblem(const StaffActor& actor, std::int64_t memberId);
// Why `actor` may not give `stored` the role `role` (their own account, to a role below the one it
// has), empty when they may. Raising or keeping a role is no concern of this rule.
QString roleChangeProblem(const StaffActor& actor, const StaffMember& stored, const QString& role);
// Owner 4, admin 3, manager 2, cashier and waiter 1, anything else 0.
int staffRoleRank(const QString& role);

// The users tab's four counters over the rows shown. A record without a role counts only in the
// total.
struct StaffCounts {
    int total = 0;
    int admins = 0;
    int managers = 0;
    int cashiers = 0;
    bool operator==(const StaffCounts&) const = default;
};
StaffCounts staffCounts(const std::vector<StaffMember>& members);

}  // namespace kv
