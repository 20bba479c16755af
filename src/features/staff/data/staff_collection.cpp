#include "features/staff/data/staff_collection.h"

#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "features/catalog/data/remote/user_remote_data_source.h"

namespace kv {
namespace {

WriteResult resultOf(WriteStatus status) {
    return status == WriteStatus::Queued ? WriteResult::queued : WriteResult::done;
}

}  // namespace

std::shared_ptr<StaffCollection> makeStaffCollection() {
    return std::make_shared<StaffCollection>(
        UserRemoteDataSource::collection(), StaffMember::read,
        CollectionCore::Collaborators{sl().get<HttpClient>(), sl().get<OfflineQueueService>(), {}, {}});
}

std::shared_ptr<StaffMachine> makeStaffMachine(std::shared_ptr<StaffCollection> staff) {
    auto fromCopy = std::make_shared<bool>(false);
    ListFunctions<StaffMember, std::int64_t> f;
    f.load = [staff, fromCopy]() -> QCoro::Task<std::vector<StaffMember>> {
        const CollectionList<StaffMember> listed = co_await staff->list();
        *fromCopy = listed.fromCopy;
        co_return listed.records();
    };
    f.remove = [staff](std::int64_t id) -> QCoro::Task<WriteResult> {
        const WriteOutcome<StaffMember> removed = co_await staff->remove(RecordId::of(id));
        co_return resultOf(removed.status);
    };
    f.key = [](const StaffMember& m) { return m.id; };
    f.offline = [fromCopy] { return *fromCopy; };
    return std::make_shared<StaffMachine>(std::move(f));
}

QCoro::Task<WriteResult> saveStaffMember(std::shared_ptr<StaffCollection> staff,
                                         std::optional<std::int64_t> id, UserEditResult result,
                                         std::optional<QString> actingRole) {
    const Json payload = userPayload(result);
    const WriteOptions options{.headers = UserRemoteDataSource::actorHeaders(actingRole), .picture = {}};
    // Two statements: g++ 12 destroys a temporary of a co_await inside a conditional expression twice.
    WriteStatus status = WriteStatus::Saved;
    if (id) {
        status = (co_await staff->update(RecordId::of(*id), payload, options)).status;
    } else {
        status = (co_await staff->create(payload, options)).status;
    }
    co_return resultOf(status);
}

}  // namespace kv
