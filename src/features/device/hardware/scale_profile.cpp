#include "features/device/hardware/scale_profile.h"

#include "features/device/hardware/json_fields.h"

namespace kv {
namespace {

std::optional<QString> requiredText(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return toQ(it->get<std::string>());
}

}  // namespace

ScaleProfile ScaleProfile::defaultProfile() {
    ScaleProfile profile;
    profile.id = QStringLiteral("default");
    profile.label = QStringLiteral("Default Scale");
    return profile;
}

std::optional<ScaleProfile> ScaleProfile::fromJson(const Json& json) {
    using namespace hardware_json;
    if (!json.is_object()) return std::nullopt;
    ScaleProfile profile;

    auto id = requiredText(json, "id");
    auto label = requiredText(json, "label");
    if (!id || !label) return std::nullopt;
    profile.id = std::move(*id);
    profile.label = std::move(*label);

    if (!readIndex(json, "connectionMode", 3, profile.connectionMode)) return std::nullopt;

    if (const auto it = json.find("barcodeConfig"); it != json.end() && !it->is_null()) {
        auto config = ScaleConfig::fromJson(*it);
        if (!config) return std::nullopt;
        profile.barcodeConfig = std::move(*config);
    }

    if (const auto it = json.find("productCategoryIds"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) return std::nullopt;
        for (const Json& element : *it) {
            std::int64_t categoryId = 0;
            if (!integerValue(element, categoryId)) return std::nullopt;
            profile.productCategoryIds.push_back(categoryId);
        }
    }

    if (!readIndex(json, "protocol", 3, profile.protocol)) return std::nullopt;
    return profile;
}

}  // namespace kv
