#pragma once

#include <memory>

#include "features/device/data/device_local_data_source.h"
#include "platform/secure_store.h"

namespace kv {

// The record as JSON text under "cached_terminal" in the encrypted store, read afresh every time.
class DeviceLocalDataSourceImpl final : public DeviceLocalDataSource {
public:
    explicit DeviceLocalDataSourceImpl(std::shared_ptr<SecureStore> store);
    std::optional<TerminalDto> getTerminal() override;

private:
    std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
