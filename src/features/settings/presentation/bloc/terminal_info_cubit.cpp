/*
 * Reads the local terminal record from the repository and publishes it in one state; a failed read
 * leaves the record empty but still ends loading.
 */
#include "features/settings/presentation/bloc/terminal_info_cubit.h"

#include <exception>
#include <utility>

namespace kv {

TerminalInfoCubit::TerminalInfoCubit(std::shared_ptr<DeviceRepository> devices)
    : Cubit(TerminalInfoState{}), devices_(std::move(devices)) {}

void TerminalInfoCubit::load() {
    std::optional<Terminal> terminal;
    try {
        terminal = devices_->getLocalTerminal();
    } catch (const std::exception&) {
        // A record that cannot be read shows as none.
    }
    emit({false, std::move(terminal)});
}

QString businessTypeText(const QString& type) {
    if (type.isEmpty()) return type;
    // The rest stays as typed: "fastFood" gives FastFood.
    return type.left(1).toUpper() + type.mid(1);
}

}  // namespace kv
