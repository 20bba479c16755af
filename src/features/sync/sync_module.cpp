#include "features/sync/sync_module.h"

#include "core/config/app_settings.h"
#include "core/di/registry_table.h"
#include "core/network/http_client.h"
#include "core/offline/queue_replayer.h"
#include "features/database/pos_database.h"
#include "features/device/domain/device_repository.h"
#include "features/orders/domain/order_repository.h"
#include "features/sync/data/sync_repository_impl.h"
#include "features/sync/presentation/sync_bloc.h"
#include "platform/secure_store.h"

namespace kv {
namespace {

// The replayer is held by the coroutine's frame, not by a lambda that may go first.
QCoro::Task<> sendQueue(std::shared_ptr<QueueReplayer> replayer) {
    auto sending = replayer->replayNow();
    co_await sending;
}

}  // namespace

void registerSync(RegistryTable& t) {
    // 35 L catalogue pull and order push
    t.lazy<SyncRepository>(35, [] {
        return std::make_shared<SyncRepositoryImpl>(sl().get<PosDatabase>(), sl().get<DeviceRepository>(),
                                                    sl().get<OrderRepository>(), sl().get<HttpClient>(),
                                                    sl().get<SecureStore>());
    });
    // 37 F the selling screen's own sync; it reloads the server settings when done, then sends the
    // writes waiting in the offline queue
    t.factory<SyncBloc>(37, [] {
        SyncBloc::OfflineWrites writes;
        if (sl().isRegistered<QueueReplayer>()) {
            const std::shared_ptr<QueueReplayer> replayer = sl().get<QueueReplayer>();
            writes.replay = [replayer] { return sendQueue(replayer); };
            writes.queue = replayer->queue();
        }
        return std::make_shared<SyncBloc>(
            sl().get<SyncRepository>(), [] { sl().get<AppSettings>()->load(); }, std::move(writes));
    });
}

}  // namespace kv
