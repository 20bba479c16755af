#pragma once

#include <memory>

#include "platform/secure_store.h"

namespace kv {

// The platform-facing services the registry builds from: one encrypted store object shared by
// everything that uses the store.
class AppModule {
public:
    std::shared_ptr<SecureStore> secureStore();

private:
    std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
