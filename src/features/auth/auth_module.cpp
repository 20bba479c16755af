/*
 * Registers the sign-in services with the registry table, each as a lambda that fetches its
 * dependencies through sl() when it runs, so those must be resolvable by then.
 */
#include "features/auth/auth_module.h"

#include "core/di/registry_table.h"
#include "core/network/http_client.h"
#include "core/time/clock.h"
#include "features/auth/data/auth_local_data_source_impl.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/data/pin_attempt_store.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/device/domain/device_repository.h"
#include "platform/secure_store.h"

namespace kv {

void registerAuth(RegistryTable& t) {
    // 25 L the cached user list and the signed-in user
    t.lazy<AuthLocalDataSource>(
        25, [] { return std::make_shared<AuthLocalDataSourceImpl>(sl().get<SecureStore>()); });
    // 39 L users and sign-in
    t.lazy<AuthRepository>(39, [] {
        // The last argument is optional to the repository: without a PinAttemptStore, loginWithPin
        // would neither count wrong PINs nor make anyone wait.
        return std::make_shared<AuthRepositoryImpl>(
            sl().get<AuthLocalDataSource>(), sl().get<DeviceRepository>(), sl().get<HttpClient>(),
            std::make_shared<PinAttemptStore>(sl().get<SecureStore>(), systemClock()));
    });
    // 42 F the sign-in state machine
    t.factory<AuthBloc>(42, [] { return std::make_shared<AuthBloc>(sl().get<AuthRepository>()); });
}

}  // namespace kv
