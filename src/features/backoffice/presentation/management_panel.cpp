/*
 * Builds the management page and carries each action of the user to the navigator, the registry
 * and the tab on screen. The constructor checks the role first, then provides the machines, builds
 * the frame and shows the first tab, in that order. A switch or a refresh asks the navigator what
 * to load, and the panel carries the answer out through the registry entry's load event or the
 * tab's own reload. The frame made by buildPanel stays, while the tab or its placeholder and the
 * action buttons are made again on each switch.
 */
#include "features/backoffice/presentation/management_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/action_buttons.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/provider_scope.h"
#include "core/ui/search_field.h"
#include "core/ui/side_nav_page.h"
#include "core/ui/theme.h"

namespace kv {

// The navigator's function captures registry_, not the parameter, which has been moved from by
// then. This relies on registry_ being declared before navigator_.
ManagementPanel::ManagementPanel(QWidget* host, std::shared_ptr<const PanelTabRegistry> registry,
                                 PanelSession session)
    : ui::WindowPage(host),
      registry_(std::move(registry)),
      session_(std::move(session)),
      navigator_([registry = registry_](const QString& key) { return registry->loadingOf(key); }) {
    setObjectName(QStringLiteral("managementPanel"));
    const std::optional<User> user = session_.user ? session_.user() : std::nullopt;
    // A refused panel has neither sidebar nor search field: the public methods stop on refused_,
    // and the language handling on a null nav_.
    if (!mayUseManagementPanel(user)) {
        refused_ = true;
        buildRefusal();
        return;
    }
    ui::ProviderScope& scope = ui::ProviderScope::of(this);
    // Runs before showTab, because making a tab may already look up its machine on this scope.
    for (const auto& provide : registry_->machines()) provide(scope);
    buildPanel();
    // This first showing sends no load event, whatever the tab's loading kind; the panel sends one
    // from switchTab and reload.
    showTab();
}

ManagementPanel::~ManagementPanel() = default;

ManagementPanel* ManagementPanel::show(QWidget* host, std::shared_ptr<const PanelTabRegistry> registry,
                                       PanelSession session) {
    auto* panel = new ManagementPanel(host, std::move(registry), std::move(session));
    panel->open();
    return panel;
}

// Sets the layout of the panel itself, as buildPanel does. A widget keeps its first layout, so
// just one of the two may run on a panel.
void ManagementPanel::buildRefusal() {
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* refusal = new ui::EmptyPlaceholder("block", kv::tr("management_refused"), this);
    refusal->setObjectName(QStringLiteral("refusal"));
    column->addWidget(refusal);
    auto* back = ui::toneButton(ui::color(ui::roles::highlight), "arrow_back", kv::tr("back"), false, this);
    back->setObjectName(QStringLiteral("refusalBack"));
    connect(back, &QAbstractButton::clicked, this, &QWidget::close);
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void ManagementPanel::buildPanel() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    nav_ = new ui::SideNavPage({.style = ui::SideNavPage::NavStyle::compact,
                                .sidebarWidth = 76,
                                .sidebar = {},
                                .contentHeader = false,
                                .cornerRadius = 0},
                               this);
    root->addWidget(nav_);
    nav_->addNavAction(QStringLiteral("back"), "arrow_back", kv::tr("back"));
    connect(nav_, &ui::SideNavPage::actionTriggered, this, [this](const QString& key) {
        if (key == QLatin1String("back")) close();
    });
    for (const PanelTabDef& def : panelTabDefs()) {
        const QString key = QString::fromLatin1(def.key);
        // Each page is an empty holder; showTab finds it again by key and puts the tab or the
        // placeholder in its layout.
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(24, 8, 24, 24);
        nav_->addPage(key, def.icon, kv::tr(def.key), holder);
    }
    connect(nav_, &ui::SideNavPage::currentChanged, this, &ManagementPanel::switchTab);

    // Header: the gear on its tile, the title over the branch and role, the refresh.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 16, 24, 8);
    headerRow->setSpacing(12);
    auto* gear = new ui::IconTile(40, 10, header);
    gear->set("settings", 22, ui::color(ui::roles::surface), ui::color(ui::roles::violet));
    headerRow->addWidget(gear);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ =
        ui::textLabel(kv::tr("branch_management"), 20, QFont::Bold, ui::color(ui::roles::onSurface), header);
    title_->setObjectName(QStringLiteral("panelTitle"));
    subtitle_ = ui::textLabel({}, 13, QFont::Normal, ui::color(ui::roles::onSurfaceMuted), header);
    subtitle_->setObjectName(QStringLiteral("panelSubtitle"));
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    headerRow->addLayout(titles, 1);
    auto* refresh = ui::headerAction("refresh", kv::tr("refresh"), header);
    refresh->setObjectName(QStringLiteral("panelRefresh"));
    connect(refresh, &QAbstractButton::clicked, this, &ManagementPanel::reloadCurrent);
    refresh_ = refresh;
    headerRow->addWidget(refresh);
    nav_->addAboveContent(header);

    // Toolbar: the search, the tab's actions at the end.
    auto* toolbar = new QWidget;
    auto* toolRow = new QHBoxLayout(toolbar);
    toolRow->setContentsMargins(24, 0, 24, 8);
    toolRow->setSpacing(8);
    search_ = new ui::SearchField(toolbar);
    search_->setObjectName(QStringLiteral("panelSearch"));
    search_->setMaximumWidth(400);
    connect(search_, &ui::SearchField::searchChanged, this, &ManagementPanel::setSearch);
    toolRow->addWidget(search_, 1);
    toolRow->addStretch(1);
    // Left empty here; rebuildActions fills it for the current tab.
    actions_ = new QHBoxLayout;
    actions_->setSpacing(8);
    toolRow->addLayout(actions_);
    nav_->addAboveContent(toolbar);

    // Needs all the widgets above, as it sets the subtitle and the search hint, which have no text
    // yet.
    retranslate();
}

QString ManagementPanel::subtitle() const {
    return subtitle_ ? subtitle_->text() : QString();
}

void ManagementPanel::switchTab(const QString& key) {
    if (refused_) return;
    const PanelNavigator::Switch step = navigator_.switchTab(key);
    if (!step.changed) return;
    // The navigator already has the new key, so if this makes the sidebar report the change, the
    // nested switchTab finds nothing changed and returns.
    nav_->setCurrent(key);
    {
        // The navigator has emptied its search text already. Without the blocker, clearing the
        // field could reach setSearch and filter the old tab just before showTab deletes it.
        const QSignalBlocker quiet(search_);
        search_->clearSearch();
    }
    // Comes before the load event, so that the tab is made by the time its machine is told to
    // load.
    showTab();
    if (step.load == TabLoad::machineLoad) {
        if (const PanelTabEntry* entry = registry_->find(key); entry && entry->machineLoad)
            entry->machineLoad(ui::ProviderScope::of(this));
    }
}

// The load event goes to the machine on the scope, so such a tab can be reloaded while another is
// shown. A tab that loads by itself is reloaded just when it is on screen; otherwise it has no
// widget and reads its data when next made.
void ManagementPanel::reload(const QString& key) {
    if (refused_) return;
    const TabLoad load = navigator_.reload(key);
    if (load == TabLoad::machineLoad) {
        if (const PanelTabEntry* entry = registry_->find(key); entry && entry->machineLoad)
            entry->machineLoad(ui::ProviderScope::of(this));
    } else if (key == navigator_.current() && tab_) {
        tab_->reload();
    }
}

void ManagementPanel::showTab() {
    const QString key = navigator_.current();
    // The tab shown before goes with its own state.
    if (tab_) delete tab_.data();
    if (placeholder_) delete placeholder_;
    // A plain pointer, unlike tab_: it must be reset by hand, or the next switch would delete the
    // same widget twice.
    placeholder_ = nullptr;
    QWidget* holder = nav_->page(key);
    if (!holder) return;
    if (const PanelTabEntry* entry = registry_->find(key); entry && entry->make) {
        tab_ = entry->make(*this, holder);
        tab_->setObjectName(QStringLiteral("tab_") + key);
        holder->layout()->addWidget(tab_);
        tab_->setSearchText(navigator_.searchText());
    } else {
        const auto& defs = panelTabDefs();
        // The pages were added from this same list, so a key that has a holder is found here.
        const auto def = std::find_if(defs.begin(), defs.end(),
                                      [&](const PanelTabDef& d) { return key == QLatin1String(d.key); });
        auto* later = new ui::EmptyPlaceholder(def->icon, kv::tr("tab_coming_later"), holder);
        later->setObjectName(QStringLiteral("comingLater"));
        holder->layout()->addWidget(later);
        placeholder_ = later;
    }
    rebuildActions();
    // The search hint names the current tab, so it has to be set again after each switch.
    retranslate();
}

void ManagementPanel::rebuildActions() {
    ui::clearLayout(actions_);
    const PanelTabEntry* entry = registry_->find(navigator_.current());
    // The buttons of the tab before are gone already, so a tab without an entry shows none.
    if (!entry) return;
    for (const PanelTabAction& action : entry->actions) {
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        const bool refresh = action.labelKey == std::string_view("refresh");
        auto* button = ui::primaryAction(
            action.icon, kv::tr(action.labelKey),
            ui::color(refresh ? ui::roles::tones::neutral.ink : ui::roles::highlight), this);
        button->setObjectName(QStringLiteral("action_") + QString::fromLatin1(action.labelKey));
        // The click handler keeps its own copy of the function, so it does not depend on the
        // loop's reference.
        const auto run = action.run;
        connect(button, &QAbstractButton::clicked, this, [this, run] { run(*this); });
        actions_->addWidget(button);
    }
}

void ManagementPanel::setSearch(const QString& lowered) {
    navigator_.setSearchText(lowered);
    // Passes on the text as the navigator stored it, lower-cased, rather than the argument.
    if (tab_) tab_->setSearchText(navigator_.searchText());
}

void ManagementPanel::retranslate() {
    if (!nav_) return;
    title_->setText(kv::tr("branch_management"));
    // The user is read again at each call, so the line follows the sign-in state from one switch
    // to the next. With nobody signed in there is no line, and the label is emptied and hidden.
    const auto user = session_.user ? session_.user() : std::nullopt;
    const auto line = panelSubtitle(user, session_.settingsBranch ? session_.settingsBranch() : QString());
    subtitle_->setText(ui::boundedText(line.value_or(QString())));
    subtitle_->setVisible(line.has_value());
    ui::setPlainToolTip(refresh_, kv::tr("refresh"));
    for (const PanelTabDef& def : panelTabDefs())
        nav_->setTitle(QString::fromLatin1(def.key), kv::tr(def.key));
    search_->setPlaceholderText(
        panelSearchHint(kv::tr("search_verb"), kv::tr(navigator_.current().toStdString())));
    // The cast gives null for a null placeholder_, so a registered tab needs no check of its own.
    if (auto* later = qobject_cast<ui::EmptyPlaceholder*>(placeholder_))
        later->setText(kv::tr("tab_coming_later"));
}

void ManagementPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && nav_) {
        retranslate();
        // The buttons get their labels when they are made and retranslate does not touch them, so
        // they are made anew.
        rebuildActions();
    }
    ui::WindowPage::changeEvent(event);
}

}  // namespace kv
