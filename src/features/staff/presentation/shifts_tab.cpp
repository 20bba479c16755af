/*
 * Lists a terminal's latest shifts with counters by status, and opens or prints the report on a
 * chosen one. reload() starts load(), a coroutine that reads the users, then the shifts, fills
 * model_ and calls render(), which picks the spinner, the empty state or the table. The row
 * buttons come back from the table as a source row and a key, which the constructor routes to
 * showReport() or printShort(). load() and print() share reports_; both keep their own pointer to
 * it and watch the tab through a QPointer, because the tab can be deleted while they wait.
 */
#include "features/staff/presentation/shifts_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_row.h"
#include "core/ui/theme.h"
#include "features/auth/domain/repositories/auth_repository.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/documents/presentation/print_preview_dialog.h"
#include "features/staff/presentation/shift_report_dialog.h"

namespace kv {
namespace {

const QString kRowDateTime = QStringLiteral("dd/MM/yyyy HH:mm");

// The fallback applies when no name is stored at all; a stored name is returned as it is, even
// when empty.
QString cashierOf(const ShiftListRow& r) {
    if (r.row.cashierName) return QString::fromStdString(*r.row.cashierName);
    return kv::tr("user_number").arg(r.row.userId);
}

// Gives the branches of the ink lambdas one common optional type, which their deduced return types
// need.
std::optional<std::uint32_t> some(QRgb colour) {
    return std::optional<std::uint32_t>(colour);
}

}  // namespace

// formatPrice stays empty here. The users are not read yet: the repository is looked up when
// `users` is called.
ShiftsContext ShiftsContext::standard() {
    return ShiftsContext{
        .database = sl().get<PosDatabase>(),
        .users = []() -> QCoro::Task<QList<User>> {
            // The lambda captures nothing, so its coroutine does not depend on the closure staying
            // alive; the local pointer keeps the repository alive across the await.
            const std::shared_ptr<AuthRepository> auth = sl().get<AuthRepository>();
            QCoro::Task<QList<User>> users = auth->getUsers();
            co_return co_await std::move(users);
        },
        .formatPrice = {},
    };
}

// 12.5 gets a "+" in front, -3 goes to the formatter with its own minus, and 0 gets the "+" when
// plusAtZero is set.
QString signedAmount(double amount, const MoneyFormat& formatPrice, bool plusAtZero) {
    const bool plus = amount > 0 || (plusAtZero && amount == 0);
    // Negative zero also equals 0, so it is replaced by plain 0.0 and the formatter is not handed
    // a signed zero.
    return (plus ? QStringLiteral("+") : QString()) + formatPrice(amount == 0 ? 0.0 : amount);
}

std::vector<Column<ShiftListRow>> shiftsColumns(const MoneyFormat& price) {
    auto cashier = columns::text<ShiftListRow>(KV_TR_NOOP("col_cashier"), cashierOf);
    cashier.kind = CellKind::twoLine;
    cashier.stretch = 3;
    // "anna" gives "A". A missing or empty name gives "U", while the cell text for a missing one
    // is the user number.
    cashier.initial = [](const ShiftListRow& r) {
        const QString name = r.row.cashierName ? QString::fromStdString(*r.row.cashierName) : QString();
        return name.isEmpty() ? QStringLiteral("U") : name.left(1).toUpper();
    };
    auto opened = columns::date<ShiftListRow>(
        KV_TR_NOOP("col_opened"), [](const ShiftListRow& r) { return r.row.openedAt.toLocalTime(); },
        kRowDateTime);
    opened.stretch = 2;
    // An open shift has no closing time and yields a null date.
    auto closed = columns::date<ShiftListRow>(
        KV_TR_NOOP("col_closed_col"),
        [](const ShiftListRow& r) { return r.row.closedAt ? r.row.closedAt->toLocalTime() : QDateTime(); },
        kRowDateTime);
    closed.stretch = 2;
    auto opening = columns::money<ShiftListRow>(
        KV_TR_NOOP("col_opening"), [](const ShiftListRow& r) { return std::optional(r.row.openingAmount); },
        price);
    auto expected = columns::money<ShiftListRow>(
        KV_TR_NOOP("col_expected"),
        [](const ShiftListRow& r) {
            // A closed shift without a stored figure counts as 0; one that is not closed has no
            // value, so the two cases stay distinct.
            return r.isClosed() ? std::optional(r.expected.value_or(0)) : std::nullopt;
        },
        price);
    // 120 is drawn in the info ink; 0, a negative figure and a missing one are all faint.
    expected.ink = [](const ShiftListRow& r) {
        return some(r.expected.value_or(0) > 0 ? ui::roles::tones::info.ink : ui::roles::onSurfaceFaint);
    };
    auto actual = columns::money<ShiftListRow>(
        KV_TR_NOOP("col_actual"),
        [](const ShiftListRow& r) {
            return r.isClosed() ? std::optional(r.row.actualClosingAmount.value_or(0)) : std::nullopt;
        },
        price);
    auto diff = columns::money<ShiftListRow>(
        KV_TR_NOOP("col_diff"), [](const ShiftListRow& r) { return r.difference(); }, price);
    // Replaces the money column's text to add the sign. `price` is captured by copy because the
    // column outlives this function's reference parameter.
    diff.text = [price](const ShiftListRow& r) {
        const auto d = r.difference();
        return d ? signedAmount(*d, price, false) : QString();
    };
    // No difference is tested first, since it must not be read as 0: none is faint, 4 is success,
    // -4 is danger and 0 is neutral.
    diff.ink = [](const ShiftListRow& r) {
        const auto d = r.difference();
        if (!d) return some(ui::roles::onSurfaceFaint);
        return some(*d > 0   ? ui::roles::tones::success.ink
                    : *d < 0 ? ui::roles::tones::danger.ink
                             : ui::roles::tones::neutral.ink);
    };
    auto status = columns::badge<ShiftListRow>(
        KV_TR_NOOP("col_status"), [](const ShiftListRow& r) { return QString::fromStdString(r.row.status); });
    // The keys "view" and "print" are compared as strings in the ShiftsTab constructor; a key
    // renamed here alone would leave its button without effect.
    auto actions = columns::actions<ShiftListRow>(
        KV_TR_NOOP("col_actions"),
        {{{QStringLiteral("view"), "visibility", KV_TR_NOOP("view_shift_report"), ui::roles::highlight}, {}},
         {{QStringLiteral("print"), "print", KV_TR_NOOP("print_shift_report"), 0}, {}}});
    return {cashier, opened, closed, opening, expected, actual, diff, status, actions};
}

// reports_ reads the database from context_, not from the parameter, which has been moved from by
// then. This relies on context_ being declared before reports_.
ShiftsTab::ShiftsTab(ManagementPanel& panel, ShiftsContext context, QWidget* parent)
    : PanelTab(parent),
      context_(std::move(context)),
      reports_(std::make_shared<ShiftReports>(context_.database)) {
    Q_UNUSED(panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    counters_ = new ui::StatRow({{"schedule", ui::color(ui::roles::highlight)},
                                 {"lock_open", ui::color(ui::roles::tones::success.ink)},
                                 {"lock", ui::color(ui::roles::tones::neutral.ink)}},
                                this);
    column->addWidget(counters_);

    model_ = new RecordTableModel<ShiftListRow>(shiftsColumns(context_.formatPrice));
    model_->setParent(this);
    table_ = new ui::RecordTableView;
    table_->setObjectName(QStringLiteral("shiftsTable"));
    auto* proxy = new RecordFilterProxy(this);
    proxy->setSourceModel(model_);
    table_->setRecordModel(proxy);
    area_ = new ui::LoadArea(table_, this);
    column->addWidget(area_, 1);

    connect(table_, &ui::RecordTableView::actionTriggered, this, [this](int sourceRow, const QString& key) {
        // The signal carries a row of the source model, so it is looked up in model_ and not
        // through the proxy. The record is copied, so a reload that replaces the records does not
        // affect it.
        const ShiftListRow r = model_->record(sourceRow);
        if (key == QLatin1String("view")) showReport(r);
        if (key == QLatin1String("print")) printShort(r);
    });
    // Comes last because load() runs at once up to its first wait and calls render(), which needs
    // the counters, the model and the area.
    reload();
}

ShiftsTab::~ShiftsTab() {
    // A running load() or print() may still hold the object, so releasing this pointer need not
    // end it; close() is therefore called explicitly.
    reports_->close();
}

void ShiftsTab::reload() {
    // Nobody awaits the task; dropping it does not stop the coroutine.
    [[maybe_unused]] auto work = load();
}

QCoro::Task<> ShiftsTab::load() {
    QPointer<ShiftsTab> self(this);
    // Numbers this load so that a later one overrules it. With two quick reloads numbered 1 and 2,
    // the first wakes, finds generation_ at 2 and leaves without touching the model.
    const int generation = ++generation_;
    loading_ = true;
    render();
    const std::shared_ptr<ShiftReports> reports = reports_;
    // The cashier names a shift lacks, from the users who may sign in; without them, none.
    std::map<std::int64_t, QString> names;
    // A failed users read is tolerated: `names` stays empty and the shifts are still listed.
    try {
        if (context_.users) {
            QCoro::Task<QList<User>> reading = context_.users();
            const QList<User> users = co_await std::move(reading);
            for (const User& u : users) names[u.id] = u.name;
        }
    } catch (...) {
    }
    std::vector<ShiftListRow> rows;
    try {
        // The tab may have gone during the users' read, so this leaves before starting another.
        if (!self) co_return;
        QCoro::Task<std::vector<ShiftListRow>> reading = reports->latest(kLimit);
        rows = co_await std::move(reading);
        // `self` is tested first, as generation_ is a member and must not be read once the tab is
        // gone. Testing before writeCashierNames() keeps an outdated load from writing names.
        if (!self || generation != generation_) co_return;
        rows = reports->writeCashierNames(std::move(rows), names);
    } catch (...) {
        rows.clear();  // the empty state: no shifts to show
    }
    // Tested again because a failed read arrives here through the catch, past the test above.
    if (!self || generation != generation_) co_return;
    // The records go in and loading_ drops before render(), which reads both.
    model_->setRecords(std::move(rows));
    loading_ = false;
    render();
}

QString ShiftsTab::counterText(int index) const {
    return counters_->value(index);
}

// A status other than "open" or "closed" counts in the total alone: open, closed, closed gives 3,
// 1 and 2.
void ShiftsTab::render() {
    int open = 0, closed = 0;
    for (const ShiftListRow& r : *model_->records()) {
        if (r.row.status == "open") ++open;
        if (r.row.status == "closed") ++closed;
    }
    // Both arrays follow the order of the icons given to counters_ in the constructor, and need an
    // entry for each counter there, since the loop runs to its count().
    const int values[] = {model_->rowCount(), open, closed};
    const char* labels[] = {KV_TR_NOOP("total_shifts"), KV_TR_NOOP("open_stat"), KV_TR_NOOP("closed_stat")};
    for (int i = 0; i < counters_->count(); ++i)
        counters_->set(i, QString::number(values[i]), kv::tr(labels[i]));
    const bool empty = model_->rowCount() == 0;
    counters_->setVisible(!loading_ && !empty);
    // Loading is tested before empty: during the first load the model has no rows yet and would
    // otherwise announce that there are no shifts.
    if (loading_) {
        area_->showLoading();
    } else if (empty) {
        area_->showEmpty("schedule", kv::tr("no_shifts"));
    } else {
        area_->showContent();
    }
}

void ShiftsTab::showReport(const ShiftListRow& row) {
    // The dialog gets the stored shift and a copy of the context, not the figures computed for the
    // list row.
    ShiftReportDialog::open(this, row.row, context_);
}

void ShiftsTab::printShort(const ShiftListRow& row) {
    [[maybe_unused]] auto work = print(row.row);
}

// Takes the shift by value, because the caller's row may be gone when the coroutine resumes after
// its wait.
QCoro::Task<> ShiftsTab::print(db::ShiftEntity row) {
    QPointer<ShiftsTab> self(this);
    const std::shared_ptr<ShiftReports> reports = reports_;
    try {
        // The short report prints the figures the report shows: a report that cannot be read is
        // not printed.
        QCoro::Task<ShiftReport> reading = reports->report(row);
        const ShiftReport report = co_await std::move(reading);
        if (!self) co_return;
        ShiftReportPrint document{.shift = report.shiftWithSummary(QDateTime::currentDateTime()),
                                  .withPages = false,
                                  .includeDetails = false,
                                  .orders = {},
                                  .orderItems = {},
                                  .cashTransactions = {}};
        // Stands inside the try, so an exception while the preview is being opened also ends in
        // the error notice.
        PrintPreviewDialog::present(this, document);
    } catch (...) {
        // The notice is posted on this tab, so without the tab the error is dropped.
        if (!self) co_return;
        ui::NoticeQueue::post(
            this, {.text = kv::tr("print_error_notice").arg(friendlyErrorMessage(std::current_exception())),
                   .ground = ui::roles::noticeColor(ui::roles::NoticeTone::error),
                   .icon = "error_outline"});
    }
}

// The factory is stored and called when a tab is made, so registering does not touch the service
// locator. The key "shifts" is repeated in the refresh action and has to match there.
void addShiftsTab(PanelTabRegistry& registry, std::function<ShiftsContext()> context) {
    if (!context) context = [] { return ShiftsContext::standard(); };
    registry.addTab({
        .key = QStringLiteral("shifts"),
        .loading = TabLoading::byItself,
        .make = [context](ManagementPanel& panel, QWidget* parent) -> PanelTab* {
            return new ShiftsTab(panel, context(), parent);
        },
        .actions = {{"refresh", KV_TR_NOOP("refresh"),
                     [](ManagementPanel& panel) { panel.reload(QStringLiteral("shifts")); }}},
        .machineLoad = {},
    });
}

}  // namespace kv
