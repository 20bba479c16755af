#include "features/device/device_module.h"

#include "core/di/registry_table.h"
#include "core/network/http_client.h"
#include "features/device/data/auth_interceptor.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/device/data/device_repository_impl.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "platform/secure_store.h"

namespace kv {

void registerDevice(RegistryTable& t) {
    // 5 L  the stored terminal record
    t.lazy<DeviceLocalDataSource>(
        5, [] { return std::make_shared<DeviceLocalDataSourceImpl>(sl().get<SecureStore>()); });
    // 9 L  printer and scale service
    t.lazy<HardwareService>(9, [] { return std::make_shared<HardwareServiceImpl>(sl().get<SecureStore>()); });
    // 33 L the terminal record, any problem reading as none
    t.lazy<DeviceRepository>(
        33, [] { return std::make_shared<DeviceRepositoryImpl>(sl().get<DeviceLocalDataSource>()); });
    // 40 F the request decorator with the terminal's credentials
    t.factory<AuthInterceptor>(
        40, [] { return std::make_shared<AuthInterceptor>(sl().get<DeviceRepository>()); });

    // Exactly one request decorator on the one shared client.
    t.add(RegistryTable::kWiring,
          [](ServiceLocator& s) { s.get<HttpClient>()->addInterceptor(s.get<AuthInterceptor>()); });
}

}  // namespace kv
