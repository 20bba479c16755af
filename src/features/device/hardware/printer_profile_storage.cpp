#include "features/device/hardware/printer_profile_storage.h"

#include <utility>

namespace kv {

PrinterProfileStorage::PrinterProfileStorage(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}

}  // namespace kv
