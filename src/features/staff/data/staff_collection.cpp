/*
 * Connects the staff accounts to the offline collection: the users tab's list loads and deletes
 * through StaffMachine, and the editor saves through saveStaffMember(). Both work out a possible
 * refusal from the acting user beforehand and throw it inside the coroutine, ahead of any call to
 * the collection. A refusal therefore reaches the code that awaits the task, the same way as a
 * failed call.
 */
#include "features/staff/data/staff_collection.h"

#include "core/di/service_locator.h"
#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "features/catalog/data/remote/user_remote_data_source.h"

namespace kv {
namespace {

// Every status other than Queued counts as done.
WriteResult resultOf(WriteStatus status) {
    return status == WriteStatus::Queued ? WriteResult::queued : WriteResult::done;
}

// The input of one save, kept alive by the coroutine's own shared pointer while the call is
// awaited. Without an `id` the save is a create, with one it is an update.
struct StaffSave {
    std::shared_ptr<StaffCollection> staff;
    std::optional<std::int64_t> id;
    Json payload;
    WriteOptions options;
    QString refusal;  // why the save may not be made: nothing is sent or queued
};

QCoro::Task<WriteResult> runStaffSave(std::shared_ptr<StaffSave> save) {
    if (!save->refusal.isEmpty()) throw Exception(save->refusal, ErrorKind::Cache);
    WriteStatus status = WriteStatus::Saved;
    // Each call is made before it is awaited: g++ 12 destroys the temporaries of a co_await
    // expression twice.
    if (save->id) {
        QCoro::Task<WriteOutcome<StaffMember>> call =
            save->staff->update(RecordId::of(*save->id), save->payload, save->options);
        const WriteOutcome<StaffMember> outcome = co_await std::move(call);
        status = outcome.status;
    } else {
        QCoro::Task<WriteOutcome<StaffMember>> call = save->staff->create(save->payload, save->options);
        const WriteOutcome<StaffMember> outcome = co_await std::move(call);
        status = outcome.status;
    }
    co_return resultOf(status);
}

}  // namespace

std::shared_ptr<StaffCollection> makeStaffCollection() {
    return std::make_shared<StaffCollection>(
        UserRemoteDataSource::collection(), StaffMember::read,
        CollectionCore::Collaborators{sl().get<HttpClient>(), sl().get<OfflineQueueService>(), {}, {}});
}

// Delegates so that the flag exists before the base class is built: the loader writes it and the
// base's other function reads it, and members of this class are initialised only after the base.
StaffMachine::StaffMachine(std::shared_ptr<StaffCollection> staff, std::function<StaffActor()> actor)
    : StaffMachine(std::move(staff), std::move(actor), std::make_shared<bool>(false)) {}

StaffMachine::StaffMachine(std::shared_ptr<StaffCollection> staff, std::function<StaffActor()> actor,
                           std::shared_ptr<bool> fromCopy)
    : DocumentMachine(
          [staff, fromCopy](std::function<void(Records)>) -> QCoro::Task<std::vector<StaffMember>> {
              // Each load records whether its list came from the kept copy, so the flag describes
              // the list last read. This lambda took its own copy of `staff` before the
              // constructor moved the pointer into `staff_`.
              const CollectionList<StaffMember> listed = co_await staff->list();
              *fromCopy = listed.fromCopy;
              co_return listed.records();
          },
          DocumentReport::listThenOutcome, [fromCopy] { return *fromCopy; }),
      staff_(std::move(staff)),
      actor_(std::move(actor)) {}

QCoro::Task<> StaffMachine::on(const LoadStaff&, Emit emit) {
    return load(std::move(emit));
}

DocumentWrite<StaffMember> StaffMachine::writeOf(const DeleteStaffMember& event) const {
    using Write = DocumentWrite<StaffMember>;
    // One's own account is refused before anything is sent or queued.
    const QString problem = removalProblem(actor_ ? actor_() : StaffActor{}, event.id);
    // The lambdas hold copies of the collection, the id and the refusal, and refer to neither the
    // event nor the machine, so they do not depend on how long those live. The refusal is decided
    // with the actor at the moment of the event; without an actor function a default StaffActor is
    // used.
    return {.action = DocumentAction::remove,
            .call = [staff = staff_, id = event.id, problem]() -> QCoro::Task<DocumentReply<StaffMember>> {
                if (!problem.isEmpty()) throw Exception(problem, ErrorKind::Cache);
                QCoro::Task<WriteOutcome<StaffMember>> removing = staff->remove(RecordId::of(id));
                const WriteOutcome<StaffMember> removed = co_await std::move(removing);
                co_return DocumentReply<StaffMember>{.queued = removed.isQueued()};
            },
            .whenDone = Write::Then::change,
            .whenQueued = Write::Then::change,
            .change = [id = event.id](std::vector<StaffMember>& members) { removeRecord(members, id); },
            .showLoading = false};
}

// Whether `stored` is given decides three things together: the id that makes it an update, the
// role check, and the request id. A create has no role check here and carries the caller's request
// id; an update drops that id.
QCoro::Task<WriteResult> saveStaffMember(std::shared_ptr<StaffCollection> staff,
                                         std::optional<StaffMember> stored, UserEditResult result,
                                         StaffActor actor, std::optional<QString> requestId) {
    // What the save needs goes to the coroutine in one shared record.
    auto save = std::make_shared<StaffSave>(StaffSave{
        .staff = std::move(staff),
        .id = stored ? std::optional(stored->id) : std::nullopt,
        .payload = userPayload(result),
        .options = WriteOptions{.headers = UserRemoteDataSource::actorHeaders(actor.role),
                                .picture = {},
                                .requestId = stored ? std::nullopt : std::move(requestId)},
        .refusal = stored ? roleChangeProblem(actor, *stored, result.role) : QString(),
    });
    return runStaffSave(std::move(save));
}

}  // namespace kv
