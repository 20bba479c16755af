#pragma once

#include <memory>

#include "features/device/data/device_local_data_source.h"
#include "features/device/domain/device_repository.h"

namespace kv {

class DeviceRepositoryImpl final : public DeviceRepository {
public:
    explicit DeviceRepositoryImpl(std::shared_ptr<DeviceLocalDataSource> local);
    // An unreadable record, or a store that cannot be read, counts as no record.
    std::optional<Terminal> getLocalTerminal() override;

private:
    std::shared_ptr<DeviceLocalDataSource> local_;
};

}  // namespace kv
