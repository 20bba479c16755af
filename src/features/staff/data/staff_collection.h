#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

#include "core/collections/document_machine.h"
#include "core/collections/list_outcome.h"
#include "core/offline/offline_collection.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/staff/domain/staff_member.h"

namespace kv {

using StaffCollection = OfflineCollection<StaffMember>;

// The staff accounts ("/api/v1/users") as the back office works with them: the same collection as
// the catalogue's staff calls (its paths, its list copy "users_list", its queue word "user"), whose
// passwords and PINs never reach a plain file.
std::shared_ptr<StaffCollection> makeStaffCollection();

// Reads the staff accounts again; a load asked for while one runs replaces it (only the latest
// publishes).
struct LoadStaff {
    static constexpr EventPolicy policy = EventPolicy::Restartable;
};
// Deletes a staff account; each delete runs on its own.
struct DeleteStaffMember {
    std::int64_t id = 0;
};

// The users tab's list: loaded from the collection (the copy kept on this terminal while offline,
// which the list then says), deleted through it. A delete the server took or the offline queue
// keeps leaves the list at once, then its outcome comes (queued, never done, when kept offline); a
// refused one leaves the row and fails with the error's text. The account the user `actor` gives
// is signed in with is never deleted: that delete fails with its reason, and nothing is sent or
// queued.
class StaffMachine
    : public DocumentMachine<StaffMachine, StaffMember, std::variant<LoadStaff, DeleteStaffMember>> {
public:
    using Reload = LoadStaff;

    explicit StaffMachine(std::shared_ptr<StaffCollection> staff, std::function<StaffActor()> actor = {});

    using DocumentMachine::on;
    QCoro::Task<> on(const LoadStaff& event, Emit emit);
    DocumentWrite<StaffMember> writeOf(const DeleteStaffMember& event) const;

private:
    StaffMachine(std::shared_ptr<StaffCollection> staff, std::function<StaffActor()> actor,
                 std::shared_ptr<bool> fromCopy);

    std::shared_ptr<StaffCollection> staff_;
    std::function<StaffActor()> actor_;
};

// Sends the staff editor's result: a create, or an update of `stored`, naming the acting role in
// "X-Actor-Role" on the live call. Kept offline, it is queued. An update that would lower the role
// of the account `actor` is signed in with throws its reason (kv::Exception), and nothing is sent or
// queued. A create carries `requestId`, the editor's client request id, the same on each of its
// saves (empty: a new one).
QCoro::Task<WriteResult> saveStaffMember(std::shared_ptr<StaffCollection> staff,
                                         std::optional<StaffMember> stored, UserEditResult result,
                                         StaffActor actor, std::optional<QString> requestId = {});

}  // namespace kv
