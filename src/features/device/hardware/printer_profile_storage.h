#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "features/device/hardware/printer_profile.h"
#include "platform/secure_store.h"

namespace kv {

// The printer profiles, kept as one JSON array in the encrypted store under kKey. Nothing is cached:
// every call reads the store afresh. Calls come from one thread, one at a time.
class PrinterProfileStorage {
public:
    static constexpr auto kKey = "printer_profiles_v1";

    explicit PrinterProfileStorage(std::shared_ptr<SecureStore> store);

    // The stored profiles in stored order. Nothing stored, or an empty text, gives the defaults
    // (PrinterProfile::defaults). An element that cannot be read is left out and the others are
    // kept; a text that is not a JSON array, or whose elements all fail to read, gives the defaults
    // and stays stored as it is. A stored empty array gives an empty list. Never writes; errors of
    // the store itself propagate.
    std::vector<PrinterProfile> load() const;

    // Replaces the stored list. A stored text that could not be read in full is first kept under a
    // key of its own (see StoredProfileList).
    // `alongside`: values of other keys stored in the same change as the list (all or none).
    void save(const std::vector<PrinterProfile>& profiles, const std::map<QString, QString>& alongside = {});

    // Replaces the first profile with the same id in its place, or appends the profile; then saves
    // the whole list (defaults included when nothing was stored).
    void upsert(const PrinterProfile& profile, const std::map<QString, QString>& alongside = {});

    // Removes every profile with this id and saves the list, also when nothing was removed.
    void remove(const QString& id, const std::map<QString, QString>& alongside = {});

private:
    std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
