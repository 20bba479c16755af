#include "features/units/presentation/units_list.h"

namespace kv {
namespace {

WriteResult resultOf(WriteStatus status) {
    return status == WriteStatus::Queued ? WriteResult::queued : WriteResult::done;
}

}  // namespace

std::shared_ptr<UnitsMachine> makeUnitsMachine(std::shared_ptr<UnitCollection> units) {
    auto fromCopy = std::make_shared<bool>(false);
    ListFunctions<Unit, std::int64_t> f;
    f.load = [units, fromCopy]() -> QCoro::Task<std::vector<Unit>> {
        const CollectionList<Unit> listed = co_await units->list();
        *fromCopy = listed.fromCopy;
        co_return listed.records();
    };
    f.remove = [units](std::int64_t id) -> QCoro::Task<WriteResult> {
        const WriteOutcome<Unit> removed = co_await units->remove(RecordId::of(id));
        co_return resultOf(removed.status);
    };
    f.key = [](const Unit& u) { return u.id; };
    f.offline = [fromCopy] { return *fromCopy; };
    return std::make_shared<UnitsMachine>(std::move(f));
}

QCoro::Task<WriteResult> saveUnit(std::shared_ptr<UnitCollection> units, std::optional<std::int64_t> id,
                                  UnitEditResult result) {
    const Json payload = unitPayload(result);
    // Two statements: g++ 12 destroys a temporary of a co_await inside a conditional expression twice.
    WriteStatus status = WriteStatus::Saved;
    if (id) {
        status = (co_await units->update(RecordId::of(*id), payload)).status;
    } else {
        status = (co_await units->create(payload)).status;
    }
    co_return resultOf(status);
}

}  // namespace kv
