#include "features/device/data/device_repository_impl.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDevice, "kortiva.device")

namespace kv {

DeviceRepositoryImpl::DeviceRepositoryImpl(std::shared_ptr<DeviceLocalDataSource> local)
    : local_(std::move(local)) {}

std::optional<Terminal> DeviceRepositoryImpl::getLocalTerminal() {
    try {
        if (auto dto = local_->getTerminal()) return dto->toDomain();
    } catch (const std::exception& e) {
        // The messages of the record's reader name keys, never values, so this cannot show the token.
        qCWarning(lcDevice) << "no usable terminal record:" << e.what();
    } catch (...) {
        qCWarning(lcDevice) << "no usable terminal record";
    }
    return std::nullopt;
}

}  // namespace kv
