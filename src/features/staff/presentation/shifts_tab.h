#pragma once

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/collections/record_table_model.h"
#include "core/config/money_format.h"
#include "features/auth/domain/entities/user.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/staff/domain/shift_report.h"

namespace kv {

class ManagementPanel;
namespace ui {
class LoadArea;
class RecordTableView;
class StatRow;
}  // namespace ui

// What the shifts tab and the shift report work with: the terminal's database, the users who may
// sign in (for the cashier names the shifts lack) and the price format.
struct ShiftsContext {
    std::shared_ptr<PosDatabase> database;
    std::function<QCoro::Task<QList<User>>()> users;
    MoneyFormat formatPrice;

    // The terminal's own, from the service locator.
    static ShiftsContext standard();
};

// The management panel's shifts tab (the terminal's when `context` is empty).
void addShiftsTab(PanelTabRegistry& registry, std::function<ShiftsContext()> context = {});

// "+" before an amount above 0, the amount's own sign below 0, nothing at 0.
QString signedAmount(double amount, const MoneyFormat& formatPrice, bool plusAtZero);

// The shifts table's columns: cashier, opened, closed, opening, expected, actual, difference,
// status, and view and print.
std::vector<Column<ShiftListRow>> shiftsColumns(const MoneyFormat& formatPrice);

// The shifts tab: the 50 most recently opened shifts of this terminal with three counters; each
// opens its report or prints a short one. While loading it writes the cashier name of each listed
// shift that has none from the users who may sign in.
class ShiftsTab : public PanelTab {
    Q_OBJECT
public:
    static constexpr int kLimit = 50;

    ShiftsTab(ManagementPanel& panel, ShiftsContext context, QWidget* parent);
    ~ShiftsTab() override;

    void setSearchText(const QString&) override {}
    void reload() override;

    bool isLoading() const { return loading_; }
    ui::LoadArea* area() const { return area_; }
    ui::RecordTableView* table() const { return table_; }
    const RecordTableModel<ShiftListRow>& model() const { return *model_; }
    QString counterText(int index) const;

    void showReport(const ShiftListRow& row);
    void printShort(const ShiftListRow& row);

private:
    QCoro::Task<> load();
    QCoro::Task<> print(db::ShiftEntity row);
    void render();

    ShiftsContext context_;
    std::shared_ptr<ShiftReports> reports_;
    bool loading_ = true;
    int generation_ = 0;
    RecordTableModel<ShiftListRow>* model_;
    ui::RecordTableView* table_;
    ui::LoadArea* area_;
    ui::StatRow* counters_;
};

}  // namespace kv
