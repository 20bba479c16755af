#pragma once

#include <memory>
#include <optional>

#include "core/state/cubit.h"
#include "features/device/domain/device_repository.h"

namespace kv {

struct TerminalInfoState {
    bool loading = true;
    std::optional<Terminal> terminal;  // none when no record is stored or it cannot be read

    bool operator==(const TerminalInfoState&) const = default;
};

// The terminal tab's record: read once when the dialog opens, never changed.
class TerminalInfoCubit : public Cubit<TerminalInfoState> {
public:
    explicit TerminalInfoCubit(std::shared_ptr<DeviceRepository> devices);
    void load();

private:
    std::shared_ptr<DeviceRepository> devices_;
};

// A business type as the tab shows it: its first character in capitals ("retail" gives Retail).
QString businessTypeText(const QString& type);

}  // namespace kv
