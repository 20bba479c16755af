#pragma once

#include <vector>

#include "features/device/hardware/scale_profile.h"

namespace kv {

// The terminal's one service for printers and scales.
class HardwareService {
public:
    virtual ~HardwareService() = default;

    // The stored scale profiles in stored order, or the default profile alone when nothing usable
    // is stored (see ScaleProfileStorage::load). Throws SecureStoreError when the store cannot be
    // read.
    virtual std::vector<ScaleProfile> getScaleProfiles() = 0;
};

}  // namespace kv
