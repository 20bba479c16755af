#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "features/auth/domain/entities/user.h"

namespace kv {

// One button of the management panel's sidebar: the tab's key (its translation key too) and icon.
struct PanelTabDef {
    const char* key;
    std::string_view icon;
};

// The panel's ten tabs, in sidebar order. What each shows comes from the feature that owns its
// data, through the panel's tab registry; a key without a registered tab shows that it comes later.
const std::vector<PanelTabDef>& panelTabDefs();

// How a tab's data is loaded.
enum class TabLoading {
    byItself,   // the tab reads its data when it is made (units, inventory, orders, users, shifts)
    byMachine,  // a machine of the panel holds the data; the tab draws its state (quotes, invoices)
    preloaded,  // a machine started with the panel (products, categories)
};

// What the panel does after a switch or a reload.
enum class TabLoad {
    nothing,      // the tab shows what its machine has, or loads itself as it is made
    machineLoad,  // send the tab's load event to its machine
    tabReload,    // make the tab read its data again
};

// The management panel's navigation without widgets: the current tab, the search text, and the
// tabs loaded so far, with the rules of a first showing and of a reload.
class PanelNavigator {
public:
    // How each key loads (keys not given load by themselves).
    explicit PanelNavigator(std::function<TabLoading(const QString& key)> loadingOf);

    const QString& current() const { return current_; }
    const QString& searchText() const { return search_; }
    bool isLoaded(const QString& key) const { return loaded_.contains(key); }

    // The field's text: kept lower-cased, blanks kept.
    void setSearchText(const QString& text) { search_ = text.toLower(); }

    // A tap on a sidebar tab. The current tab: nothing changes (its search stays). Another: it
    // becomes current with an empty search, and its first showing loads its machine once.
    // Gives whether the tab changed and what to load.
    struct Switch {
        bool changed = false;
        TabLoad load = TabLoad::nothing;
    };
    Switch switchTab(const QString& key);

    // The header's refresh, a toolbar refresh or a save: the tab counts as loaded from now on and
    // loads again.
    TabLoad reload(const QString& key);

private:
    std::function<TabLoading(const QString&)> loadingOf_;
    QString current_ = QStringLiteral("products");
    QString search_;
    QSet<QString> loaded_;
};

// The roles that may work in the management panel: "branch_owner", "branch_admin",
// "branch_manager". The panel asks itself when it opens; the rail's button is not enough.
bool mayUseManagementPanel(const std::optional<User>& user);

// The header's line under the title: the branch ("Branch" when neither the user nor the settings
// name one), " — ", and the role's text; nothing while nobody is signed in.
// A role as the header names it: the roles that open the panel in the interface's language
// ("branch manager" in English), any other with its "_" as blanks.
QString panelRoleText(const QString& role);

std::optional<QString> panelSubtitle(const std::optional<User>& user, const QString& settingsBranch);

// The search field's hint: "Search", a blank, the tab's name lower-cased, and "...".
QString panelSearchHint(const QString& searchWord, const QString& tabName);

}  // namespace kv
