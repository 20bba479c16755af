/*
 * Reads a scale layout from JSON, turning the record reader's kv::Exception into an empty result.
 */
#include "features/device/hardware/scale_config.h"

namespace kv {

std::optional<ScaleConfig> ScaleConfig::fromJson(const Json& object) {
    try {
        return records::read<ScaleConfig>(object, ErrorKind::Cache);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace kv
