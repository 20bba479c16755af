/*
 * Converts printer profiles to and from one JSON text through a StoredProfileList built anew for
 * each call over the shared store. Adding and removing are read-modify-write: load the whole list,
 * change it in memory, write it all back, so overlapping calls could lose a change.
 */
#include "features/device/hardware/printer_profile_storage.h"

#include <utility>

#include "features/device/hardware/stored_profile_list.h"

namespace kv {
namespace {

StoredProfileList<PrinterProfile> printerList(SecureStore& store) {
    return {store, QString::fromLatin1(PrinterProfileStorage::kKey), "printerList of printer profiles",
            [](const Json& object) { return PrinterProfile::fromJson(object); }};
}

}  // namespace

PrinterProfileStorage::PrinterProfileStorage(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}

std::vector<PrinterProfile> PrinterProfileStorage::load() const {
    // An empty stored list is still a result and is returned as such; only an absent result falls
    // through to the defaults.
    if (auto profiles = printerList(*store_).read()) return std::move(*profiles);
    return PrinterProfile::defaults();
}

void PrinterProfileStorage::save(const std::vector<PrinterProfile>& profiles,
                                 const std::map<QString, QString>& alongside) {
    Json array = Json::array();
    for (const auto& profile : profiles) array.push_back(profile.toJson());
    printerList(*store_).write(array, alongside);
}

void PrinterProfileStorage::upsert(const PrinterProfile& profile,
                                   const std::map<QString, QString>& alongside) {
    auto profiles = load();
    upsertById(profiles, profile);
    save(profiles, alongside);
}

void PrinterProfileStorage::remove(const QString& id, const std::map<QString, QString>& alongside) {
    auto profiles = load();
    // With nothing stored this filters the defaults, and the save then makes what is left the
    // stored list.
    std::erase_if(profiles, [&](const auto& p) { return p.id == id; });
    save(profiles, alongside);
}

}  // namespace kv
