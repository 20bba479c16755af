#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/collections/list_machine.h"
#include "core/offline/offline_collection.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/staff/domain/staff_member.h"

namespace kv {

using StaffCollection = OfflineCollection<StaffMember>;

// The staff accounts ("/api/v1/users") as the back office works with them: the same collection as
// the catalogue's staff calls (its paths, its list copy "users_list", its queue word "user"), whose
// passwords and PINs never reach a plain file.
std::shared_ptr<StaffCollection> makeStaffCollection();

// The users tab's list: loaded from the collection (the copy kept on this terminal while offline),
// deleted through it; a delete kept offline is queued, never done.
using StaffMachine = ListMachine<StaffMember, std::int64_t>;
std::shared_ptr<StaffMachine> makeStaffMachine(std::shared_ptr<StaffCollection> staff);

// Sends the staff editor's result: a create, or an update of `id`, naming the acting role in
// "X-Actor-Role" on the live call. Kept offline, it is queued.
QCoro::Task<WriteResult> saveStaffMember(std::shared_ptr<StaffCollection> staff,
                                         std::optional<std::int64_t> id, UserEditResult result,
                                         std::optional<QString> actingRole);

}  // namespace kv
