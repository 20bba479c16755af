/*
 * Keeps scale profiles as one JSON list, going through a StoredProfileList made for each call.
 * Changes load the full list, edit it in memory and write it back, so they must not overlap.
 */
#include "features/device/hardware/scale_profile_storage.h"

#include <utility>

#include "features/device/hardware/stored_profile_list.h"

namespace kv {
namespace {

StoredProfileList<ScaleProfile> scaleList(SecureStore& store) {
    return {store, QString::fromLatin1(ScaleProfileStorage::kKey), "scaleList of scale profiles",
            [](const Json& object) { return ScaleProfile::fromJson(object); }};
}

}  // namespace

ScaleProfileStorage::ScaleProfileStorage(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}

std::vector<ScaleProfile> ScaleProfileStorage::load() const {
    if (auto profiles = scaleList(*store_).read()) return std::move(*profiles);
    // Used only when no list could be read; a stored empty list has already been returned above.
    return {ScaleProfile::defaultProfile()};
}

void ScaleProfileStorage::save(const std::vector<ScaleProfile>& profiles) {
    Json array = Json::array();
    for (const auto& profile : profiles) array.push_back(profile.toJson());
    scaleList(*store_).write(array);
}

void ScaleProfileStorage::upsert(const ScaleProfile& profile) {
    auto profiles = load();
    upsertById(profiles, profile);
    save(profiles);
}

void ScaleProfileStorage::remove(const QString& id) {
    auto profiles = load();
    std::erase_if(profiles, [&](const auto& p) { return p.id == id; });
    // Removing the last profile stores an empty array, so the next load gives an empty list, not
    // the default profile.
    save(profiles);
}

}  // namespace kv
