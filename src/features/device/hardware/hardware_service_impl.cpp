#include "features/device/hardware/hardware_service_impl.h"

#include <utility>

namespace kv {

HardwareServiceImpl::HardwareServiceImpl(std::unique_ptr<PrinterProfileStorage> printerProfiles,
                                         std::unique_ptr<ScaleProfileStorage> scaleProfiles)
    : printerProfiles_(std::move(printerProfiles)), scaleProfiles_(std::move(scaleProfiles)) {}

std::vector<ScaleProfile> HardwareServiceImpl::getScaleProfiles() {
    return scaleProfiles_->load();
}

}  // namespace kv
