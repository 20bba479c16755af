#pragma once

#include <memory>

#include "features/device/hardware/hardware_service.h"
#include "features/device/hardware/printer_profile_storage.h"
#include "features/device/hardware/scale_profile_storage.h"

namespace kv {

class HardwareServiceImpl final : public HardwareService {
public:
    HardwareServiceImpl(std::unique_ptr<PrinterProfileStorage> printerProfiles,
                        std::unique_ptr<ScaleProfileStorage> scaleProfiles);

    std::vector<ScaleProfile> getScaleProfiles() override;

private:
    std::unique_ptr<PrinterProfileStorage> printerProfiles_;
    std::unique_ptr<ScaleProfileStorage> scaleProfiles_;
};

}  // namespace kv
