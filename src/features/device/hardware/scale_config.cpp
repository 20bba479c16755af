#include "features/device/hardware/scale_config.h"

#include "features/device/hardware/json_fields.h"

namespace kv {

std::optional<ScaleConfig> ScaleConfig::fromJson(const Json& json) {
    using namespace hardware_json;
    if (!json.is_object()) return std::nullopt;
    ScaleConfig config;
    if (const auto it = json.find("prefix"); it != json.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        config.prefix = toQ(it->get<std::string>());
    }
    const bool ok =
        readInt(json, "length", config.length) &&
        readInt(json, "productCodeStart", config.productCodeStart) &&
        readInt(json, "productCodeLength", config.productCodeLength) &&
        readInt(json, "valueStart", config.valueStart) && readInt(json, "valueLength", config.valueLength) &&
        readInt(json, "decimals", config.decimals) && readIndex(json, "valueType", 2, config.valueType);
    if (!ok) return std::nullopt;
    return config;
}

Json ScaleConfig::toJson() const {
    Json json = Json::object();
    json["prefix"] = toStd(prefix);
    json["length"] = length;
    json["productCodeStart"] = productCodeStart;
    json["productCodeLength"] = productCodeLength;
    json["valueStart"] = valueStart;
    json["valueLength"] = valueLength;
    json["decimals"] = decimals;
    json["valueType"] = static_cast<int>(valueType);
    return json;
}

}  // namespace kv
