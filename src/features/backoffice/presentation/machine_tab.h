#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/ui/provider_scope.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/backoffice/presentation/panel_tabs.h"

namespace kv {

// Has a list machine (a DocumentMachine) read its list again each time the application's connection
// comes back while that list may be out of date (nothing where no connectivity is registered).
template <class Machine>
void readAgainOnReturn(Machine& machine) {
    if (sl().isRegistered<ConnectivityService>())
        machine.readAgainOnReturn(sl().get<ConnectivityService>()->statusStream());
}

// What an editor opened from `Tab` (a panel tab over a list machine, its `machine()`) does after a
// save whose outcome is not known: the tab's list is read again without showing loading, and marked
// as one that may be out of date until a read succeeds (nothing while the panel shows another tab).
template <class Tab>
std::function<void()> readTabAgainAfterUnknownOutcome(QPointer<ManagementPanel> panel) {
    return [panel] {
        if (auto* tab = panel ? qobject_cast<Tab*>(panel->tab()) : nullptr)
            tab->machine().readAgainAfterUnknownOutcome();
    };
}

// A tab over a machine the panel owns: the machine is made (from the service locator) the first
// time the panel's scope is asked for it and closed when the panel closes; `make` builds the tab
// over it, and the first time the tab shows the machine gets its `Reload` event. The machine reads
// its list again when the connection comes back while that list may be out of date.
template <class Machine>
void addMachineTab(
    PanelTabRegistry& registry, QString key,
    std::function<PanelTab*(ManagementPanel& panel, std::shared_ptr<Machine> machine, QWidget* parent)> make,
    std::vector<PanelTabAction> actions) {
    registry.addMachines([](ui::ProviderScope& scope) {
        scope.provideLazy<Machine>(
            [] {
                const std::shared_ptr<Machine> machine = sl().get<Machine>();
                readAgainOnReturn(*machine);
                return machine;
            },
            [](Machine& machine) { machine.close(); });
    });
    registry.addTab({
        .key = std::move(key),
        .loading = TabLoading::byMachine,
        .make = [make = std::move(make)](ManagementPanel& panel, QWidget* parent) -> PanelTab* {
            return make(panel, ui::lookup<Machine>(&panel), parent);
        },
        .actions = std::move(actions),
        .machineLoad =
            [](ui::ProviderScope& scope) { scope.get<Machine>()->add(typename Machine::Reload{}); },
    });
}

}  // namespace kv
