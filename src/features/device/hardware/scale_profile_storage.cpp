#include "features/device/hardware/scale_profile_storage.h"

#include <QLoggingCategory>

#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcScaleProfiles, "kortiva.hardware.scales")

namespace kv {
namespace {

std::optional<std::vector<ScaleProfile>> readList(const QString& text) {
    const Json json = parseJsonOrDiscarded(toStd(text));
    if (!json.is_array()) return std::nullopt;
    std::vector<ScaleProfile> profiles;
    profiles.reserve(json.size());
    for (const Json& element : json) {
        auto profile = ScaleProfile::fromJson(element);
        if (!profile) return std::nullopt;
        profiles.push_back(std::move(*profile));
    }
    return profiles;
}

}  // namespace

ScaleProfileStorage::ScaleProfileStorage(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}

std::vector<ScaleProfile> ScaleProfileStorage::load() const {
    const std::optional<QString> text = store_->read(QLatin1StringView(kKey));
    if (!text || text->isEmpty()) return {ScaleProfile::defaultProfile()};
    if (auto profiles = readList(*text)) return std::move(*profiles);
    // Left in the store: the next save of the list replaces it.
    qCWarning(lcScaleProfiles) << "stored scale profiles unreadable, using the default profile";
    return {ScaleProfile::defaultProfile()};
}

}  // namespace kv
