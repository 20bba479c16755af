#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/ui/window_page.h"
#include "features/auth/domain/entities/user.h"
#include "features/backoffice/presentation/panel_navigator.h"
#include "features/backoffice/presentation/panel_tabs.h"

class QHBoxLayout;
class QLabel;

namespace kv {

namespace ui {
class SearchField;
class SideNavPage;
class StartLabel;
}  // namespace ui

// Who works in the panel: the signed-in user as the sign-in state has it now (none: nobody), and
// the branch named in the settings.
struct PanelSession {
    std::function<std::optional<User>()> user;
    std::function<QString()> settingsBranch;
};

// The management panel: a page over the whole window with a dark sidebar of the ten tabs, a header
// (branch and role, refresh), a toolbar (search, the tab's actions) and the current tab. It checks
// the signed-in role when it opens: a user who may not work in it sees a refusal and a way back.
class ManagementPanel : public ui::WindowPage {
    Q_OBJECT
public:
    ManagementPanel(QWidget* host, std::shared_ptr<const PanelTabRegistry> registry, PanelSession session);
    ~ManagementPanel() override;

    // Opens a panel over the window of `host`.
    static ManagementPanel* show(QWidget* host, std::shared_ptr<const PanelTabRegistry> registry,
                                 PanelSession session);

    bool refused() const { return refused_; }
    const PanelNavigator& navigator() const { return navigator_; }
    QString currentTab() const { return navigator_.current(); }
    QString searchText() const { return navigator_.searchText(); }
    PanelTab* tab() const { return tab_; }
    ui::SearchField* searchField() const { return search_; }
    ui::SideNavPage* nav() const { return nav_; }
    const PanelSession& session() const { return session_; }
    QString subtitle() const;

    void switchTab(const QString& key);
    // Loads the tab's data again (refresh, and after a save).
    void reload(const QString& key);
    void reloadCurrent() { reload(navigator_.current()); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildRefusal();
    void buildPanel();
    void showTab();
    void rebuildActions();
    void retranslate();
    void setSearch(const QString& lowered);

    std::shared_ptr<const PanelTabRegistry> registry_;
    PanelSession session_;
    PanelNavigator navigator_;
    bool refused_ = false;
    ui::SideNavPage* nav_ = nullptr;
    ui::StartLabel* title_ = nullptr;
    ui::StartLabel* subtitle_ = nullptr;
    QWidget* refresh_ = nullptr;
    ui::SearchField* search_ = nullptr;
    QHBoxLayout* actions_ = nullptr;
    QPointer<PanelTab> tab_;
    QWidget* placeholder_ = nullptr;
};

}  // namespace kv
