/*
 * Shows the units in a searchable table under three counters and starts their editing and
 * deleting. Loads and deletes go to UnitsMachine as events; its states come back through the
 * followed list, and render() works out the counters and the empty state from the rows the proxy
 * lets through. Creating and editing go past the machine: editUnit reads the base-unit choices,
 * runs the dialog, sends each result through saveUnit and has the panel reload the tab. The
 * editor, the delete question and the refused-write dialog answer later, so their callbacks to the
 * tab hold a QPointer and test it first.
 */
#include "features/units/presentation/units_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/collections/document_outcome.h"
#include "core/collections/record_columns.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/i18n/tr_noop.h"
#include "core/offline/queued_op.h"
#include "core/ui/dialog.h"
#include "core/ui/editor_round_trip.h"
#include "core/ui/load_area.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/record_list.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_card.h"
#include "core/ui/theme.h"
#include "features/backoffice/presentation/machine_tab.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/backoffice/presentation/save_outcome.h"
#include "features/units/presentation/unit_edit_dialog.h"

namespace kv {
namespace {

QString language() {
    // Falls back to English both when no hook is installed and when the hook gives no language.
    const auto& hook = localeHook();
    return (hook ? hook() : std::nullopt).value_or(QStringLiteral("en"));
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references would dangle at the first suspension.
QCoro::Task<> editUnit(QPointer<ManagementPanel> panel, std::shared_ptr<UnitCollection> units,
                       std::optional<Unit> unit, std::function<void()> finished) {
    std::vector<Unit> choices;
    try {
        choices = (co_await units->list()).records();
    } catch (...) {
        // Without the list the base-unit choice stays empty.
    }
    // The panel may have been destroyed while the list was being read. There is then no host for a
    // dialog, and finished is not called either.
    if (!panel) co_return;
    const std::optional<std::int64_t> id = unit ? std::optional(unit->id) : std::nullopt;
    // The editor's one request id: saved again after a 500, a new unit is made once.
    const QString requestId = QueuedOp::newRequestId();
    // Only a create is sent with the request id, so only a create can promise that saving again
    // makes nothing twice. An update leaves these texts empty.
    const UnconfirmedTexts unconfirmed =
        id ? UnconfirmedTexts{}
           : UnconfirmedTexts{
                 //% "The back office had a problem (status %1) and may have kept this unit. Save again: it will not be made twice."
                 .withStatus = kv::tr("unit_create_unconfirmed"),
                 //% "No clear answer came from the back office, which may have kept this unit. Save again: it will not be made twice."
                 .untold = kv::tr("unit_create_unconfirmed_untold")};
    const auto reload = [panel] {
        if (panel) panel->reload(QStringLiteral("units"));
    };
    QCoro::Task<> round = ui::editAndSave<UnitEditResult>(
        panel.data(),
        {.open = [panel, unit, choices](ui::EditorAnswer<UnitEditResult> answer) -> ui::Dialog* {
             return UnitEditDialog::open(panel, unit, choices, std::move(answer));
         },
         .save =
             [units, id, requestId, unconfirmed](UnitEditResult r) {
                 return runSave(
                     id ? ListAction::update : ListAction::create,
                     [units, id, r, requestId] { return saveUnit(units, id, r, requestId); }, unconfirmed);
             },
         .doneText = id ? kv::tr("unit_updated") : kv::tr("unit_created"),
         .saved = reload,
         .readAgain = readTabAgainAfterUnknownOutcome<UnitsTab>(panel),
         .named = [](const UnitEditResult& r) { return namedWithCode(textIn(r.name, language()), r.code); },
         //% "The unit was made as “%1”. Your changes were not saved: edit it to change them."
         .madeAsText = kv::tr("unit_made_as_first_sent")});
    co_await std::move(round);
    // Runs after the whole round, whether it ended with a save or a cancel, but not once the panel
    // is gone.
    if (panel && finished) finished();
}

}  // namespace

void openUnitEditor(ManagementPanel& panel, std::shared_ptr<UnitCollection> units, std::optional<Unit> unit,
                    std::function<void()> finished) {
    // A QCoro task starts at once and goes on after its Task object is dropped, so nothing here
    // waits for the editor; the end is reported through finished.
    [[maybe_unused]] auto work = editUnit(&panel, std::move(units), std::move(unit), std::move(finished));
}

UnitsTab::UnitsTab(ManagementPanel& panel, std::shared_ptr<UnitCollection> units, QWidget* parent)
    : PanelTab(parent),
      panel_(&panel),
      units_(std::move(units)),
      machine_(std::make_shared<UnitsMachine>(units_)) {
    readAgainOnReturn(*machine_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    counters_ = new QWidget(this);
    auto* row = new QHBoxLayout(counters_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The order is total, active, with base. render() and counterText() address the cards by this
    // position, so the three must change together.
    const std::pair<const char*, QRgb> cards[] = {{"straighten", ui::roles::highlight},
                                                  {"check_circle", ui::roles::tones::success.ink},
                                                  {"link", ui::roles::violet}};
    for (const auto& [icon, colour] : cards) {
        auto* card = new ui::StatCard(icon, QStringLiteral("0"), {}, ui::color(colour), counters_);
        row->addWidget(card);
        cards_.push_back(card);
    }
    row->addStretch(1);
    column->addWidget(counters_);

    const auto list = ui::buildRecordList<Unit>(
        this, column, unitsColumns(language()), QStringLiteral("unitsTable"),
        [this](const Unit& record, const QString& key) {
            if (key == QLatin1String("edit")) edit(record);
            if (key == QLatin1String("delete")) confirmDelete(record);
            // The queued mark is dereferenced below, so the test for it has to stay beside the
            // key's.
            if (key == QLatin1String(ui::kRefusedActionKey) && record.queued) {
                QPointer<UnitsTab> self(this);
                ui::openRefusedWrite(this, *record.queued, RefusedWrites::ofApplication(), [self] {
                    if (self) self->reload();
                });
            }
        },
        [this] { render(); });
    model_ = list.model;
    proxy_ = list.proxy;
    table_ = list.table;
    area_ = list.area;
    // The second-last callback handles the outcome of an action, and the last one redraws the tab.
    // Outcomes are posted as notices, while the rows themselves reach the table through model_ and
    // listed_.
    states_ = ui::followList(
        *machine_, model_, listed_,
        [this](const UnitsMachine::State& state) {
            const ListOutcome outcome = listOutcomeOf(state);
            // A copy is changed for display, so that a failure reads as the word for error, a
            // colon and the message, while the outcome itself stays as it came for the test below.
            ListOutcome shown = outcome;
            if (shown.kind == ListOutcome::Kind::failed)
                shown.message = kv::tr("error") + QStringLiteral(": ") + shown.message;
            ui::postOutcome(this, shown, kv::tr("unit_deleted"), kv::tr("saved_offline"));
            // After a failure the rows are left as they are; any other outcome, a queued delete
            // included, reads the list again.
            if (outcome.kind != ListOutcome::Kind::failed) reload();
        },
        [this] { render(); });
    machine_->add(LoadUnits{});
    // The cards were made without labels, so this first call names them without waiting for the
    // load to answer.
    render();
}

UnitsTab::~UnitsTab() {
    // machine_ is a shared pointer, so releasing it need not end the machine; it is closed
    // explicitly.
    machine_->close();
}

// The name and base columns keep a copy of the language given here, while the status text is
// translated each time a cell asks for it.
std::vector<Column<Unit>> unitsColumns(const QString& lang) {
    auto name = columns::text<Unit>(
        KV_TR_NOOP("col_name"), [lang](const Unit& u) { return localizedName(u, lang); }, true);
    name.stretch = 3;
    // Puts the sign of a waiting write in the name's cell; a unit without queued writes has an
    // empty mark.
    ui::showQueuedMark<Unit>(name, [](const Unit& u) { return u.queued; });
    auto code = records::column<&Unit::code>();
    code.kind = CellKind::mono;
    code.searchable = true;
    auto base = columns::text<Unit>(KV_TR_NOOP("col_base_unit"),
                                    [lang](const Unit& u) { return baseUnitName(u, lang); });
    base.ink = [](const Unit&) { return std::optional<std::uint32_t>(ui::roles::onSurfaceMuted); };
    auto conversion =
        columns::mono<Unit>(KV_TR_NOOP("col_conversion"), [](const Unit& u) { return conversionText(u); });
    // "Active" in green, "Inactive" in grey, in the interface's language.
    auto status = columns::badge<Unit>(KV_TR_NOOP("col_status"), [](const Unit& u) {
        return u.active() ? kv::tr("active") : kv::tr("label_inactive");
    });
    // The ink and the ground below test active() just as the text does, so the three always agree.
    // A unit without the flag counts as inactive here.
    status.ink = [](const Unit& u) {
        return std::optional<std::uint32_t>(u.active() ? ui::roles::tones::success.ink
                                                       : ui::roles::onSurfaceFaint);
    };
    status.ground = [](const Unit& u) {
        return std::optional<std::uint32_t>(u.active() ? ui::roles::tones::success.container
                                                       : ui::roles::tones::neutral.container);
    };
    auto actions = columns::actions<Unit>(
        KV_TR_NOOP("col_actions"),
        {ui::refusedWriteAction<Unit>([](const Unit& u) { return u.queued; }),
         {{QStringLiteral("edit"), "edit", KV_TR_NOOP("edit"), 0}, {}},
         {{QStringLiteral("delete"), "delete", KV_TR_NOOP("delete"), ui::roles::tones::danger.ink}, {}}});
    return {name, code, base, conversion, status, actions};
}

void UnitsTab::setSearchText(const QString& text) {
    proxy_->setSearchText(text);
    // The counters are taken from the filtered rows, so a new search has to redraw them as well as
    // the table.
    render();
}

void UnitsTab::reload() {
    // Asking again while a load runs is fine: LoadUnits is restartable, so the newer load replaces
    // the older one.
    machine_->add(LoadUnits{});
}

// Counts what the table shows, not the whole catalog: with ten units and a search that keeps
// three, two of them active, the total is 3 and the active count 2.
UnitCounts UnitsTab::counts() const {
    UnitCounts c;
    for (int row = 0; row < proxy_->rowCount(); ++row) {
        // A proxy row is a place in the filtered view, so it must be mapped to its source row
        // before the model is asked for the record.
        const Unit& u = model_->record(proxy_->sourceRow(row));
        ++c.total;
        if (u.active()) ++c.active;
        if (u.baseUnitId) ++c.withBase;
    }
    return c;
}

// The index is a card's position: 0 for the total, 1 for the active units, 2 for those with a
// base.
QString UnitsTab::counterText(int index) const {
    return cards_.at(static_cast<std::size_t>(index))->value();
}

void UnitsTab::render() {
    const UnitCounts c = counts();
    // Values, labels and cards run in parallel, and the loop is bounded by the cards. A fourth
    // card needs a fourth value and label, or the loop reads past both arrays.
    const int values[] = {c.total, c.active, c.withBase};
    const char* labels[] = {KV_TR_NOOP("total"), KV_TR_NOOP("active"), KV_TR_NOOP("with_base")};
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        cards_[i]->setValue(QString::number(values[i]));
        cards_[i]->setLabel(kv::tr(labels[i]));
    }
    // Zero rows mean an empty catalog only when no search is set; a search without a hit must not
    // claim that there are no units.
    const bool empty = c.total == 0 && proxy_->searchText().isEmpty();
    const bool settled = ui::showListState(area_, listed_, empty, "straighten", kv::tr("no_units_empty"));
    // Hidden until the list has settled, so that zeros are not shown as if they were counted. A
    // search without a hit keeps the counters visible, at 0.
    counters_->setVisible(settled && !empty);
}

void UnitsTab::edit(const Unit& unit) {
    if (!panel_) return;
    // The editor can stay open longer than the tab lives, so the tab is reached through a guarded
    // pointer when it ends.
    QPointer<UnitsTab> self(this);
    openUnitEditor(*panel_, units_, unit, [self] {
        if (self) self->reload();  // saved, cancelled or failed: the list is read again
    });
}

void UnitsTab::confirmDelete(const Unit& unit) {
    QPointer<UnitsTab> self(this);
    // Copied now because the answer comes later, when the referenced record may have been replaced
    // by a fresh list.
    const std::int64_t id = unit.id;
    ui::confirmDelete(this, kv::tr("delete_unit_title"), localizedName(unit, language()),
                      [self, id](bool yes) {
                          // Only the event is sent here; the row leaves the table when the machine
                          // publishes its changed list.
                          if (yes && self) self->machine_->add(DeleteUnit{id});
                      });
}

void addUnitsTab(PanelTabRegistry& registry) {
    // A factory and not a collection: the service locator is asked when a tab is made or an editor
    // is opened from "add", not at registration, and each call makes a collection of its own.
    const auto units = [] { return makeUnitCollection(); };
    // The key "units" is also what the refresh action and editUnit pass to the panel's reload, so
    // all three must stay equal. The "add" action passes no finished callback, since a save
    // already reloads the tab by this key.
    registry.addTab({
        .key = QStringLiteral("units"),
        .loading = TabLoading::byItself,
        .make = [units](ManagementPanel& panel, QWidget* parent) -> PanelTab* {
            return new UnitsTab(panel, units(), parent);
        },
        .actions = {{"refresh", KV_TR_NOOP("refresh"),
                     [](ManagementPanel& panel) { panel.reload(QStringLiteral("units")); }},
                    {"add", KV_TR_NOOP("new_unit"),
                     [units](ManagementPanel& panel) { openUnitEditor(panel, units(), std::nullopt); }}},
        .machineLoad = {},
    });
}

}  // namespace kv
