/*
 * Connects the units' list and saves to their collection. UnitsMachine gives its base class a way
 * to load and a description of a delete, and the base runs them and publishes the states. saveUnit
 * stands apart from the machine: it sends an editor's result and reports only whether it was done
 * or queued, so the list has to be read again by the caller.
 */
#include "features/units/presentation/units_list.h"

namespace kv {
namespace {

using Write = DocumentWrite<Unit>;

WriteResult resultOf(WriteStatus status) {
    return status == WriteStatus::Queued ? WriteResult::queued : WriteResult::done;
}

}  // namespace

UnitsMachine::UnitsMachine(std::shared_ptr<UnitCollection> units)
    : UnitsMachine(std::move(units), std::make_shared<bool>(false)) {}

// The base class is constructed before units_, so its callables capture their own copy of the
// collection and a shared flag instead of this. The loader writes the flag and the third argument
// reads it, which is why both must hold the same pointer.
UnitsMachine::UnitsMachine(std::shared_ptr<UnitCollection> units, std::shared_ptr<bool> fromCopy)
    : DocumentMachine(
          [units, fromCopy](std::function<void(Records)>) -> QCoro::Task<std::vector<Unit>> {
              const CollectionList<Unit> listed = co_await units->list();
              *fromCopy = listed.fromCopy;
              co_return listed.records();
          },
          DocumentReport::listThenOutcome, [fromCopy] { return *fromCopy; }),
      units_(std::move(units)) {}

QCoro::Task<> UnitsMachine::on(const LoadUnits&, Emit emit) {
    return load(std::move(emit));
}

Write UnitsMachine::writeOf(const DeleteUnit& event) const {
    // The call captures the id and the collection by value, so it depends on neither the event nor
    // the machine. The same change, dropping the row by id, applies whether the delete was done or
    // queued.
    return {.action = DocumentAction::remove,
            .call = [units = units_, id = event.id]() -> QCoro::Task<DocumentReply<Unit>> {
                QCoro::Task<WriteOutcome<Unit>> removing = units->remove(RecordId::of(id));
                const WriteOutcome<Unit> removed = co_await std::move(removing);
                co_return DocumentReply<Unit>{.queued = removed.isQueued()};
            },
            .whenDone = Write::Then::change,
            .whenQueued = Write::Then::change,
            .change = [id = event.id](std::vector<Unit>& units) { removeRecord(units, id); },
            .showLoading = false};
}

QCoro::Task<WriteResult> saveUnit(std::shared_ptr<UnitCollection> units, std::optional<std::int64_t> id,
                                  UnitEditResult result, std::optional<QString> requestId) {
    const Json payload = unitPayload(result);
    // Two statements: g++ 12 destroys a temporary of a co_await inside a conditional expression twice.
    WriteStatus status = WriteStatus::Saved;
    if (id) {
        status = (co_await units->update(RecordId::of(*id), payload)).status;
    } else {
        // Only a create carries the request id; an update is already tied to its record by id.
        WriteOptions options{.requestId = std::move(requestId)};
        status = (co_await units->create(payload, std::move(options))).status;
    }
    co_return resultOf(status);
}

}  // namespace kv
