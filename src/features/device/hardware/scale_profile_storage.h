#pragma once

#include <memory>
#include <vector>

#include "features/device/hardware/scale_profile.h"
#include "platform/secure_store.h"

namespace kv {

// The scale profiles, kept as one JSON array in the encrypted store. Nothing is cached: every call
// reads the store afresh.
class ScaleProfileStorage {
public:
    static constexpr auto kKey = "scale_profiles_v1";

    explicit ScaleProfileStorage(std::shared_ptr<SecureStore> store);

    // The stored profiles in stored order. Nothing stored, an empty text, or a text that is not an
    // array of readable profiles gives the default profile alone: one unreadable element hides the
    // whole list, and the stored text is left as it is. A stored empty array gives an empty list.
    // Throws SecureStoreError when the store itself cannot be read. Never writes.
    std::vector<ScaleProfile> load() const;

private:
    std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
