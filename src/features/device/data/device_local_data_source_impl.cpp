/*
 * Fetches the terminal record's text from the secure store and decodes it; absent text gives
 * nothing, while read and decoding errors travel to the caller.
 */
#include "features/device/data/device_local_data_source_impl.h"

namespace kv {

DeviceLocalDataSourceImpl::DeviceLocalDataSourceImpl(std::shared_ptr<SecureStore> store)
    : store_(std::move(store)) {}

std::optional<TerminalDto> DeviceLocalDataSourceImpl::getTerminal() {
    const std::optional<QString> text = store_->read(QString::fromLatin1(kCachedTerminalKey));
    if (!text) return std::nullopt;
    return TerminalDto::fromJsonText(*text);
}

}  // namespace kv
