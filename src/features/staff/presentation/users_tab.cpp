/*
 * Shows the staff list in the management panel and runs its edits and deletions. Loads and
 * deletions go as events to a state machine, whose states come back through one subscription that
 * fills the model, posts notices and redraws the counters. Creating and editing go through a
 * coroutine that opens the editor, saves its result and has the panel reload the tab. Dialogs and
 * saves can end after the tab or panel is gone, so their callbacks hold guarded pointers and test
 * them first. What the acting user may do is checked when the columns are drawn and again when an
 * action runs.
 */
#include "features/staff/presentation/users_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/collections/document_outcome.h"
#include "core/collections/record_columns.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/offline/queued_op.h"
#include "core/ui/dialog.h"
#include "core/ui/editor_round_trip.h"
#include "core/ui/load_area.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/record_list.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_row.h"
#include "core/ui/theme.h"
#include "features/backoffice/presentation/machine_tab.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/backoffice/presentation/role_definitions.h"
#include "features/backoffice/presentation/save_outcome.h"
#include "features/staff/presentation/user_edit_dialog.h"

namespace kv {
namespace {

std::optional<std::uint32_t> inkOf(const StaffMember& m) {
    return ui::roles::staffRole(m.roleWord().toStdString()).ink;
}

// A record without a role is drawn as a cashier.
QString shownRole(const StaffMember& m) {
    return m.role ? *m.role : QStringLiteral("cashier");
}

// A staff role by its name in the interface's language; a word that is no staff role as it is written.
QString roleBadgeText(const StaffMember& m) {
    const QString role = shownRole(m);
    if (const std::optional<ui::RoleCard::Role> known = staffRoleDefinition(role)) return known->label;
    return roleLabel(role);
}

// Takes its arguments by value because a coroutine outlives the call that started it: references
// to the caller's objects could dangle after the first suspension. The panel must exist on entry,
// where it is dereferenced, but may go away while the editor is open.
QCoro::Task<> editUser(QPointer<ManagementPanel> panel, std::shared_ptr<StaffCollection> staff,
                       std::optional<StaffMember> member, std::function<void()> finished) {
    // Read once, so the roles the editor offers and the save that follows use the same actor even
    // if the session changes in between.
    const StaffActor actor = staffActorOf(*panel);
    // Having no id is what makes this a creation: it selects the list action, the texts for an
    // unclear outcome and the closing notice.
    const std::optional<std::int64_t> id = member ? std::optional(member->id) : std::nullopt;
    // The editor's one request id: saved again after a 500, a new account is made once.
    const QString requestId = QueuedOp::newRequestId();
    // These texts speak of a user being made, so an edit passes empty ones.
    const UnconfirmedTexts unconfirmed =
        id ? UnconfirmedTexts{}
           : UnconfirmedTexts{
                 //% "The back office had a problem (status %1) and may have kept this user. Save again: it will not be made twice."
                 .withStatus = kv::tr("user_create_unconfirmed"),
                 //% "No clear answer came from the back office, which may have kept this user. Save again: it will not be made twice."
                 .untold = kv::tr("user_create_unconfirmed_untold")};
    // The key has to match the one addUsersTab() registers the tab under.
    const auto reload = [panel] {
        if (panel) panel->reload(QStringLiteral("users"));
    };
    QCoro::Task<> round = ui::editAndSave<UserEditResult>(
        panel.data(),
        {.open = [panel, member, actor](ui::EditorAnswer<UserEditResult> answer) -> ui::Dialog* {
             return UserEditDialog::open(panel, member, actor, std::move(answer));
         },
         .save =
             [staff, member, id, actor, requestId, unconfirmed](UserEditResult r) {
                 // Runs for each Save of the same editor. The request id is captured rather than
                 // made here, so a repeated Save carries the same one.
                 return runSave(
                     id ? ListAction::update : ListAction::create,
                     [staff, member, r, actor, requestId] {
                         return saveStaffMember(staff, member, r, actor, requestId);
                     },
                     unconfirmed);
             },
         .doneText = id ? kv::tr("user_updated") : kv::tr("user_created"),
         .saved = reload,
         .readAgain = readTabAgainAfterUnknownOutcome<UsersTab>(panel),
         .named = [](const UserEditResult& r) { return namedWithCode(r.name, r.email); },
         //% "The user was made as “%1”. Your changes were not saved: edit the user to change them."
         .madeAsText = kv::tr("user_made_as_first_sent")});
    co_await std::move(round);
    // Reached after a save, a cancel or a failure alike; only the panel's absence or an empty
    // callback skips it.
    if (panel && finished) finished();
}

}  // namespace

std::optional<QString> actingRoleOf(const ManagementPanel& panel) {
    return staffActorOf(panel).role;
}

StaffActor staffActorOf(const ManagementPanel& panel) {
    const auto& session = panel.session();
    // The session's user getter may itself be unset, and calling an empty std::function would
    // throw. No getter and no signed-in user both give an actor without id or role.
    const std::optional<User> user = session.user ? session.user() : std::nullopt;
    if (!user) return {};
    return StaffActor{.id = user->id, .role = user->role};
}

void openUserEditor(ManagementPanel& panel, std::shared_ptr<StaffCollection> staff,
                    std::optional<StaffMember> member, std::function<void()> finished) {
    // The task can be dropped: a QCoro task starts at once and its coroutine runs on after the
    // task object is destroyed.
    [[maybe_unused]] auto work = editUser(&panel, std::move(staff), std::move(member), std::move(finished));
}

// The actor is captured by value in the row rules, so the columns keep the role they were built
// with. UsersTab::edit() and UsersTab::confirmDelete() ask the panel again before acting.
std::vector<Column<StaffMember>> usersColumns(StaffActor actor) {
    auto name = records::column<&StaffMember::name>();
    name.searchable = true;
    name.kind = CellKind::twoLine;
    name.stretch = 3;
    // An empty name gives an empty initial, as left(1) of an empty string is empty.
    name.initial = [](const StaffMember& m) { return m.name.left(1).toUpper(); };
    name.ink = [](const StaffMember& m) { return inkOf(m); };
    ui::showQueuedMark<StaffMember>(name, [](const StaffMember& m) { return m.queued; });
    auto email = records::column<&StaffMember::email>();
    email.searchable = true;
    email.stretch = 3;
    email.ink = [](const StaffMember&) { return std::optional<std::uint32_t>(ui::roles::onSurfaceMuted); };
    auto role = columns::badge<StaffMember>(KV_TR_NOOP("col_role"),
                                            [](const StaffMember& m) { return roleBadgeText(m); });
    role.stretch = 2;
    // Text and ground both go through shownRole(), so a record without a role gets the cashier
    // colours along with the cashier label.
    role.ink = [](const StaffMember& m) {
        return std::optional<std::uint32_t>(ui::roles::staffRole(shownRole(m).toStdString()).ink);
    };
    role.ground = [](const StaffMember& m) {
        return std::optional<std::uint32_t>(ui::roles::staffRole(shownRole(m).toStdString()).badge);
    };
    auto pin =
        columns::masked<StaffMember>(KV_TR_NOOP("col_pin"), [](const StaffMember& m) { return m.hasPin; });
    const auto may = [actor](const StaffMember& m) { return canManageUser(actor.role, m); };
    // One's own account is edited, never deleted.
    const auto mayRemove = [actor, may](const StaffMember& m) {
        return may(m) && removalProblem(actor, m.id).isEmpty();
    };
    // The lock's condition is the exact opposite of edit's, so a row has one or the other. Delete
    // asks for edit's condition and more, so it never stands beside the lock.
    auto actions = columns::actions<StaffMember>(
        KV_TR_NOOP("col_actions"),
        {ui::refusedWriteAction<StaffMember>([](const StaffMember& m) { return m.queued; }),
         {{QStringLiteral("edit"), "edit", KV_TR_NOOP("edit"), 0}, may},
         {{QStringLiteral("delete"), "delete", KV_TR_NOOP("delete"), ui::roles::tones::danger.ink},
          mayRemove},
         {{QStringLiteral("locked"), "lock", KV_TR_NOOP("managers_cannot_edit_owners"),
           ui::roles::onSurfaceFaint},
          [may](const StaffMember& m) { return !may(m); }}});
    // Three is the most a row can show: refused write, edit and delete, since the lock excludes
    // the last two. That gives 40 * 3 + 24 = 144.
    actions.width = 40 * 3 + 24;  // room for a refused write's action too
    return {name, email, role, pin, actions};
}

UsersTab::UsersTab(ManagementPanel& panel, std::shared_ptr<StaffCollection> staff, QWidget* parent)
    : PanelTab(parent),
      panel_(&panel),
      staff_(std::move(staff)),
      machine_(std::make_shared<StaffMachine>(staff_, [panel = QPointer<ManagementPanel>(&panel)] {
          // Asked through the panel at each call instead of being stored, so the machine works
          // with the current actor, or an empty one once the panel is gone.
          return panel ? staffActorOf(*panel) : StaffActor{};
      })) {
    readAgainOnReturn(*machine_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The order is that of the values in render(), which fills the counters by index: total,
    // admins, managers, cashiers.
    counters_ = new ui::StatRow({{"group", ui::color(ui::roles::highlight)},
                                 {"admin_panel_settings", ui::color(ui::roles::violet)},
                                 {"manage_accounts", ui::color(ui::roles::tones::info.ink)},
                                 {"point_of_sale", ui::color(ui::roles::tones::success.ink)}},
                                this);
    column->addWidget(counters_);

    const auto list = ui::buildRecordList<StaffMember>(
        this, column, usersColumns(staffActorOf(panel)), QStringLiteral("usersTable"),
        [this](const StaffMember& record, const QString& key) {
            if (key == QLatin1String("edit")) edit(record);
            if (key == QLatin1String("delete")) confirmDelete(record);
            if (key == QLatin1String(ui::kRefusedActionKey) && record.queued) {
                // The refused write may be settled after this tab is destroyed, so the callback
                // tests a guarded pointer instead of capturing this.
                QPointer<UsersTab> self(this);
                ui::openRefusedWrite(this, *record.queued, RefusedWrites::ofApplication(), [self] {
                    if (self) self->reload();
                });
            }
        },
        [this] { render(); });
    // These pointers are set before the list is followed, because render() reads the proxy and the
    // load area.
    model_ = list.model;
    proxy_ = list.proxy;
    table_ = list.table;
    area_ = list.area;
    // The role is searched as the stored word: "manager" finds the branch managers.
    model_->setExtraSearchText([](const StaffMember& m) { return m.roleWord(); });
    states_ = ui::followList(
        *machine_, model_, listed_,
        [this](const StaffMachine::State& state) {
            const ListOutcome outcome = listOutcomeOf(state);
            // Only the copy gets the worded message; the reload below decides on the untouched
            // outcome.
            ListOutcome shown = outcome;
            //% "Failed to delete: %1"
            const QString notDeleted = kv::tr("delete_failed");
            if (shown.kind == ListOutcome::Kind::failed) shown.message = notDeleted.arg(shown.message);
            ui::postOutcome(this, shown, kv::tr("user_deleted"), kv::tr("saved_offline"));
            // Any outcome but a failure reads the list again, one kept offline included.
            if (outcome.kind != ListOutcome::Kind::failed) reload();
        },
        [this] { render(); });
    // Sent after the subscription is in place, so the first load's states are followed too.
    machine_->add(LoadStaff{});
    render();
}

UsersTab::~UsersTab() {
    // The machine is shared, so it is closed here by hand: another holder could keep it alive
    // after the tab.
    machine_->close();
}

void UsersTab::setSearchText(const QString& text) {
    proxy_->setSearchText(text);
    // The counters cover the filtered rows only, so a new search text changes them as well as the
    // table.
    render();
}

void UsersTab::reload() {
    machine_->add(LoadStaff{});
}

StaffCounts UsersTab::counts() const {
    std::vector<StaffMember> kept;
    kept.reserve(static_cast<std::size_t>(proxy_->rowCount()));
    // Goes from each visible row to its source row, because the filter shifts positions: with
    // source rows 0 and 2 kept, visible row 1 is source row 2.
    for (int row = 0; row < proxy_->rowCount(); ++row) kept.push_back(model_->record(proxy_->sourceRow(row)));
    return staffCounts(kept);
}

QString UsersTab::counterText(int index) const {
    return counters_->value(index);
}

void UsersTab::render() {
    const StaffCounts c = counts();
    const int values[] = {c.total, c.admins, c.managers, c.cashiers};
    const char* labels[] = {KV_TR_NOOP("total"), KV_TR_NOOP("admins"), KV_TR_NOOP("managers"),
                            KV_TR_NOOP("cashiers_stat")};
    // The bound comes from the stat row while both arrays hold four entries, so a fifth counter in
    // the constructor needs a fifth value and label here.
    for (int i = 0; i < counters_->count(); ++i)
        counters_->set(i, QString::number(values[i]), kv::tr(labels[i]));
    // A search that matches nobody is not an empty list: the counters then stay and show zeros
    // instead of the "no users" text taking over.
    const bool empty = c.total == 0 && proxy_->searchText().isEmpty();
    const bool settled = ui::showListState(area_, listed_, empty, "people", kv::tr("no_users_empty"));
    counters_->setVisible(settled && !empty);
}

void UsersTab::edit(const StaffMember& member) {
    // Repeats the column's rule because this method is public and the role may have changed since
    // the columns were built.
    if (!panel_ || !canManageUser(actingRoleOf(*panel_), member)) return;
    QPointer<UsersTab> self(this);
    openUserEditor(*panel_, staff_, member, [self] {
        if (self) self->reload();  // saved, cancelled or failed: the list is read again
    });
}

void UsersTab::confirmDelete(const StaffMember& member) {
    if (!panel_ || !canManageUser(actingRoleOf(*panel_), member)) return;
    // Being allowed to manage the account is not enough: one's own passes the check above and is
    // stopped here.
    if (!removalProblem(staffActorOf(*panel_), member.id).isEmpty()) return;
    QPointer<UsersTab> self(this);
    // Copied out because the member is a reference that may be gone by the time the question is
    // answered.
    const std::int64_t id = member.id;
    ui::confirmDelete(this, kv::tr("delete_user_title"), member.name, [self, id](bool yes) {
        // Only sends the event. The outcome arrives through the subscription made in the
        // constructor, which posts the notice and reloads.
        if (yes && self) self->machine_->add(DeleteStaffMember{id});
    });
}

void addUsersTab(PanelTabRegistry& registry, std::function<std::shared_ptr<StaffCollection>()> staff) {
    // Replaced before the lambdas below copy it, so neither of them can call an empty function.
    if (!staff) staff = [] { return makeStaffCollection(); };
    registry.addTab({
        .key = QStringLiteral("users"),
        .loading = TabLoading::byItself,
        .make = [staff](ManagementPanel& panel, QWidget* parent) -> PanelTab* {
            return new UsersTab(panel, staff(), parent);
        },
        .actions = {{"refresh", KV_TR_NOOP("refresh"),
                     [](ManagementPanel& panel) { panel.reload(QStringLiteral("users")); }},
                    {"person_add", KV_TR_NOOP("new_user_label"),
                     [staff](ManagementPanel& panel) { openUserEditor(panel, staff(), std::nullopt); }}},
        .machineLoad = {},
    });
}

}  // namespace kv
