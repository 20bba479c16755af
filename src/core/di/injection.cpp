#include "core/di/injection.h"

#include "core/di/app_module.h"
#include "core/di/service_locator.h"

namespace kv {

void configureDependencies() {
    auto& s = sl();
    auto module = std::make_shared<AppModule>();

    // --- Registration, in order. E eager, L lazy, F factory. -----------------------------------
    // 2 L  encrypted key-value store: the module's one store object
    s.registerLazySingleton<SecureStore>([module] { return module->secureStore(); });
}

}  // namespace kv
