#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "features/device/hardware/scale_profile.h"
#include "platform/secure_store.h"

namespace kv {

// The scale profiles, kept as one JSON array in the encrypted store. Nothing is cached: every call
// reads the store afresh. Calls come from one thread, one at a time.
class ScaleProfileStorage {
public:
    static constexpr auto kKey = "scale_profiles_v1";

    explicit ScaleProfileStorage(std::shared_ptr<SecureStore> store);

    // The stored profiles in stored order. Nothing stored or an empty text gives the default profile
    // alone. An element that cannot be read is left out and the others are kept; a text that is not
    // a JSON array, or whose elements all fail to read, gives the default profile alone and stays
    // stored as it is. A stored empty array gives an empty list. Throws SecureStoreError when the
    // store itself cannot be read. Never writes.
    std::vector<ScaleProfile> load() const;

    // Replaces the stored list (compact JSON). A stored text that could not be read in full is
    // first kept under a key of its own (see StoredProfileList).
    void save(const std::vector<ScaleProfile>& profiles);

    // Replaces the first profile with the same id in its place, or appends the profile; then saves
    // the whole list (the default profile included when nothing was stored).
    void upsert(const ScaleProfile& profile);

    // Keeps the profiles whose id differs and saves the list.
    void remove(const QString& id);

private:
    std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
