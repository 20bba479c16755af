#pragma once

#include <functional>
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
// deleted through it; a delete kept offline is queued, never done. The account the user `actor`
// gives is signed in with is never deleted: that delete fails with its reason, and nothing is sent
// or queued.
using StaffMachine = ListMachine<StaffMember, std::int64_t>;
std::shared_ptr<StaffMachine> makeStaffMachine(std::shared_ptr<StaffCollection> staff,
                                               std::function<StaffActor()> actor = {});

// Sends the staff editor's result: a create, or an update of `stored`, naming the acting role in
// "X-Actor-Role" on the live call. Kept offline, it is queued. An update that would lower the role
// of the account `actor` is signed in with throws its reason (kv::Exception), and nothing is sent or
// queued.
QCoro::Task<WriteResult> saveStaffMember(std::shared_ptr<StaffCollection> staff,
                                         std::optional<StaffMember> stored, UserEditResult result,
                                         StaffActor actor);

}  // namespace kv
