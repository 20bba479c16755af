#pragma once

#include <memory>

#include "platform/secure_store.h"

namespace kv {

// The printer profiles, kept as one JSON array in the encrypted store under kKey. The profile
// records and the operations on the list come with the printer setup; for now it only holds the
// store it will work on.
class PrinterProfileStorage {
public:
    static constexpr auto kKey = "printer_profiles_v1";

    explicit PrinterProfileStorage(std::shared_ptr<SecureStore> store);

private:
    [[maybe_unused]] std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
