#include "features/device/hardware/scale_config.h"

#include <limits>

#include "core/json/json_fields.h"

namespace kv {

std::optional<ScaleConfig> ScaleConfig::fromJson(const Json& object) {
    try {
        const json::Fields f(object, QStringLiteral("The scale layout"), ErrorKind::Cache);
        ScaleConfig config;
        const auto whole = [&f](const char* key, int& out) {
            out = static_cast<int>(
                f.optionalInteger(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                    .value_or(out));
        };
        config.prefix = f.optionalText("prefix").value_or(config.prefix);
        whole("length", config.length);
        whole("productCodeStart", config.productCodeStart);
        whole("productCodeLength", config.productCodeLength);
        whole("valueStart", config.valueStart);
        whole("valueLength", config.valueLength);
        whole("decimals", config.decimals);
        if (auto type = f.optionalInteger("valueType", 0, 1))
            config.valueType = static_cast<ScaleValueType>(*type);
        return config;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

Json ScaleConfig::toJson() const {
    Json out = Json::object();
    out["prefix"] = toStd(prefix);
    out["length"] = length;
    out["productCodeStart"] = productCodeStart;
    out["productCodeLength"] = productCodeLength;
    out["valueStart"] = valueStart;
    out["valueLength"] = valueLength;
    out["decimals"] = decimals;
    out["valueType"] = static_cast<int>(valueType);
    return out;
}

}  // namespace kv
