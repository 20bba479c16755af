#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/errors/error.h"
#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/offline/queued_marks.h"
#include "core/records/record.h"

namespace kv {

namespace staff {

// Whether the account has a PIN: its "pin_code" is a text that is not empty, else the server's
// "has_pin" is true. The PIN itself is never kept.
struct PinKept {
    using Type = bool;
    static std::optional<bool> readOptional(const json::Fields& f, std::string_view key);
};

}  // namespace staff

// clang-format off
#define KV_STAFF_MEMBER_FIELDS(X)                                                      \
    X(id,     records::Integer, "id",       required, {})                              \
    X(name,   records::Text,    "name",     orEmpty,  KV_TR_NOOP("col_name"))          \
    X(email,  records::Text,    "email",    orEmpty,  KV_TR_NOOP("col_email"))         \
    X(role,   records::Text,    "role",     optional, {})                              \
    X(hasPin, staff::PinKept,   "pin_code", orEmpty,  {})                              \
    X(queued, records::Kept<QueuedMark>, "", keptHere, {})
// clang-format on

// A staff account as the users tab lists it (role: "cashier", "waiter", "branch_manager",
// "branch_admin", "branch_owner"). The PIN never reaches it: only whether the account has one.
// Missing texts read as empty. `queued`: this terminal's writes of the account still in the offline
// queue (set by the list); none when nothing waits.
struct StaffMember {
    KV_DESCRIBED_RECORD(StaffMember, KV_STAFF_MEMBER_FIELDS)
    static constexpr records::Reading reading{"Unreadable user"};

    // The role word, empty when the record has none.
    QString roleWord() const { return role.value_or(QString()); }

    // Reads a record of the staff list.
    static StaffMember read(const Json& object, ErrorKind kind) {
        return records::read<StaffMember>(object, kind);
    }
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
