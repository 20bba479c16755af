#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/backoffice/presentation/panel_navigator.h"

namespace kv {

class ManagementPanel;
namespace ui {
class ProviderScope;
}

// A tab's content in the management panel. It is made when its tab is shown and dropped when
// another is, so its own state (a filter, a pending load) starts afresh each time.
class PanelTab : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The panel's search text (lower-cased, blanks kept); the tab decides what it matches.
    virtual void setSearchText(const QString& text) = 0;
    // Reads the tab's data again (a tab that loads by itself).
    virtual void reload() {}
};

// A button of the toolbar while the tab is shown.
struct PanelTabAction {
    std::string icon;
    const char* labelKey;  // translation key of the label
    std::function<void(ManagementPanel&)> run;
};

// What a feature contributes for one of the panel's tab keys.
struct PanelTabEntry {
    QString key;  // one of panelTabDefs()
    TabLoading loading = TabLoading::byItself;
    std::function<PanelTab*(ManagementPanel& panel, QWidget* parent)> make;
    std::vector<PanelTabAction> actions;
    // byMachine / preloaded: the load event to the machine on the panel's scope.
    std::function<void(ui::ProviderScope& scope)> machineLoad;
};

// The tabs and machines features contribute to the panel. The panel names no feature: it shows a
// registered tab under its key, and says that a key without one comes later.
class PanelTabRegistry {
public:
    void addTab(PanelTabEntry entry);
    // Machines the panel owns while it is open (provided on its scope when it opens, closed when it
    // closes), which its tabs and dialogs share.
    void addMachines(std::function<void(ui::ProviderScope& scope)> provide);

    const PanelTabEntry* find(const QString& key) const;
    TabLoading loadingOf(const QString& key) const;
    const std::vector<std::function<void(ui::ProviderScope&)>>& machines() const { return machines_; }

private:
    std::map<QString, PanelTabEntry> tabs_;
    std::vector<std::function<void(ui::ProviderScope&)>> machines_;
};

}  // namespace kv
