/*
 * Decides, without touching a widget, which tab is current and what a switch or a reload has to
 * load. The set of loaded keys lets switchTab ask for a machine's load at most once per tab, while
 * reload asks each time. The free functions give the tab list, the access check and the header's
 * and search field's texts.
 */
#include "features/backoffice/presentation/panel_navigator.h"

#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"

namespace kv {

const std::vector<PanelTabDef>& panelTabDefs() {
    static const std::vector<PanelTabDef> tabs{
        {KV_TR_NOOP("products"), "shopping_bag"}, {KV_TR_NOOP("categories"), "category"},
        {KV_TR_NOOP("units"), "straighten"},      {KV_TR_NOOP("inventory"), "inventory_2"},
        {KV_TR_NOOP("orders"), "receipt_long"},   {KV_TR_NOOP("quotes"), "description"},
        {KV_TR_NOOP("invoices"), "receipt"},      {KV_TR_NOOP("purchases"), "local_shipping"},
        {KV_TR_NOOP("users"), "people"},          {KV_TR_NOOP("shifts"), "schedule"},
    };
    return tabs;
}

PanelNavigator::PanelNavigator(std::function<TabLoading(const QString&)> loadingOf)
    : loadingOf_(std::move(loadingOf)) {
    for (const PanelTabDef& tab : panelTabDefs()) {
        const QString key = QString::fromLatin1(tab.key);
        // Preloaded tabs count as loaded from the start, so switching to one asks for nothing;
        // reload still sends its machine an event.
        if (loadingOf_ && loadingOf_(key) == TabLoading::preloaded) loaded_.insert(key);
    }
}

PanelNavigator::Switch PanelNavigator::switchTab(const QString& key) {
    if (key == current_) return {};
    current_ = key;
    search_.clear();
    if (loaded_.contains(key)) return {true, TabLoad::nothing};
    // Marked when the load is asked for, not when it succeeds: after a failed load, coming back to
    // the tab asks for nothing, and a reload is needed.
    loaded_.insert(key);
    const TabLoading loading = loadingOf_ ? loadingOf_(key) : TabLoading::byItself;
    // A tab that loads by itself also gives nothing, since the panel makes its widget afresh and
    // it reads its data then.
    return {true, loading == TabLoading::byMachine ? TabLoad::machineLoad : TabLoad::nothing};
}

TabLoad PanelNavigator::reload(const QString& key) {
    loaded_.insert(key);
    const TabLoading loading = loadingOf_ ? loadingOf_(key) : TabLoading::byItself;
    return loading == TabLoading::byItself ? TabLoad::tabReload : TabLoad::machineLoad;
}

bool mayUseManagementPanel(const std::optional<User>& user) {
    return user && user->isPrivileged();
}

QString panelRoleText(const QString& role) {
    // The roles that open the panel, in the interface's language.
    //% "branch owner"
    if (role == QLatin1String("branch_owner")) return kv::tr("panel_role_branch_owner");
    //% "branch admin"
    if (role == QLatin1String("branch_admin")) return kv::tr("panel_role_branch_admin");
    //% "branch manager"
    if (role == QLatin1String("branch_manager")) return kv::tr("panel_role_branch_manager");
    // Works on a copy, as replace changes the string in place: "shift_lead" becomes "shift lead".
    QString text = role;
    return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

std::optional<QString> panelSubtitle(const std::optional<User>& user, const QString& settingsBranch) {
    if (!user) return std::nullopt;
    QString branch = user->branchName.value_or(QString());
    // An empty branch name counts as a missing one, so the settings and then the placeholder get
    // their turn.
    if (branch.isEmpty()) branch = settingsBranch;
    if (branch.isEmpty()) branch = kv::tr("branch_placeholder");
    return branch + QStringLiteral(" — ") + panelRoleText(user->role.value_or(QString()));
}

QString panelSearchHint(const QString& searchWord, const QString& tabName) {
    return searchWord + QLatin1Char(' ') + tabName.toLower() + QStringLiteral("...");
}

}  // namespace kv
