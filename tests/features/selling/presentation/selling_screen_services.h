#pragma once

// What the selling screen takes from the service locator, made for tests: settings with branch id 1,
// terminal id 9 and the given server settings, connectivity over a fake monitor, a scheduler whose
// runs touch no server, the shift, sync and cart machines over scripted stores (every machine made is
// remembered, so a test can see whether it was closed), and catalogue machines over a catalogue in
// memory.

#include <memory>
#include <vector>

#include "../../../core/connectivity/fake_connectivity_monitor.h"
#include "../../catalog/presentation/memory_catalog_source.h"
#include "../../sync/scripted_sync_repository.h"
#include "bloc/cart/scripted_cart_store.h"
#include "core/config/app_settings.h"
#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/sync/sync_scheduler.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/sync/presentation/sync_bloc.h"
#include "scripted_shift_repository.h"

namespace kv::test {

// The server settings and terminal ids the selling screen reads.
class FixedServerSettings final : public ServerSettingsSource {
public:
    Json settings = Json::object();
    Json getSettings() override { return settings; }
};

class FixedTerminal final : public TerminalIdentitySource {
public:
    std::optional<TerminalIdentity> terminalIdentity() override {
        return TerminalIdentity{QStringLiteral("9"), QStringLiteral("1")};
    }
};

// A scheduled sync that does nothing with any server: only its messages matter here.
class IdleSyncSteps final : public SyncSteps {
public:
    AsyncMutex& runLock() override { return lock_; }
    QCoro::Task<> pull() override { co_return; }
    QCoro::Task<> push() override { co_return; }

private:
    AsyncMutex lock_;
};

struct SellingScreenServices {
    std::shared_ptr<ScriptedShiftRepository> shifts = std::make_shared<ScriptedShiftRepository>();
    std::shared_ptr<ScriptedSyncRepository> syncs = std::make_shared<ScriptedSyncRepository>();
    std::shared_ptr<FixedServerSettings> serverSettings = std::make_shared<FixedServerSettings>();
    std::shared_ptr<FakeConnectivityMonitor> monitor = std::make_shared<FakeConnectivityMonitor>();
    std::shared_ptr<SyncScheduler> scheduler;
    std::vector<std::weak_ptr<ShiftBloc>> shiftBlocs;
    std::vector<std::weak_ptr<SyncBloc>> syncBlocs;
    std::shared_ptr<MemoryCatalogSource> catalogue = std::make_shared<MemoryCatalogSource>();
    std::vector<std::weak_ptr<CatalogBloc>> catalogBlocs;
    std::shared_ptr<ScriptedCartStore> carts = std::make_shared<ScriptedCartStore>();
    std::vector<std::weak_ptr<CartBloc>> cartBlocs;

    // Registers everything in the (emptied) service locator.
    void registerAll(Json settings) {
        serverSettings->settings = std::move(settings);
        auto appSettings =
            std::make_shared<AppSettings>(serverSettings, std::make_shared<FixedTerminal>(), QString());
        appSettings->load();
        sl().registerSingleton<AppSettings>(appSettings);
        auto connectivity = std::make_shared<ConnectivityService>(monitor);
        sl().registerSingleton<ConnectivityService>(connectivity);
        scheduler = std::make_shared<SyncScheduler>(std::make_shared<IdleSyncSteps>(), connectivity,
                                                    []() -> QCoro::Task<> { co_return; });
        sl().registerSingleton<SyncScheduler>(scheduler);
        sl().registerFactory<ShiftBloc>([this] {
            auto bloc = std::make_shared<ShiftBloc>(shifts);
            shiftBlocs.push_back(bloc);
            return bloc;
        });
        sl().registerFactory<CartBloc>([this] {
            auto bloc = std::make_shared<CartBloc>(carts);
            cartBlocs.push_back(bloc);
            return bloc;
        });
        sl().registerFactory<SyncBloc>([this] {
            auto bloc = std::make_shared<SyncBloc>(syncs, nullptr);
            syncBlocs.push_back(bloc);
            return bloc;
        });
        sl().registerFactory<CatalogBloc>([this] {
            auto bloc = std::make_shared<CatalogBloc>(catalogue);
            catalogBlocs.push_back(bloc);
            return bloc;
        });
    }
};

}  // namespace kv::test
