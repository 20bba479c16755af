#pragma once

#include <QColor>
#include <QDateTime>
#include <QPointer>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/ui/dialog.h"
#include "features/staff/domain/shift_report.h"
#include "features/staff/presentation/shifts_tab.h"

class QStackedWidget;

namespace kv {

namespace ui {
class Button;
class FilterPills;
class LoadArea;
class StartLabel;
class StatRow;
}  // namespace ui

// The colour of a cash difference: green above 0, grey at 0, red below, light grey while the shift
// is open.
QColor differenceColor(double difference, bool open);

// The report on one stored shift, 900 wide: a header (cashier, times, duration, status, print,
// close), a switch between the summary and the details, and the chosen view. Its data are read once
// on a worker connection when it opens; while they load a spinner stands in for the view. A report
// whose data could not be read shows the error and cannot be printed. Print hands the report to the
// print preview (80 mm, A4, A5; the PDF with the details while the details are shown).
class ShiftReportDialog : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 900;

    ShiftReportDialog(QWidget* host, db::ShiftEntity shift, ShiftsContext context);
    ~ShiftReportDialog() override;

    static ShiftReportDialog* open(QWidget* host, db::ShiftEntity shift, ShiftsContext context);

    bool isLoading() const { return loading_; }
    bool failed() const { return error_.has_value(); }
    const std::optional<ShiftReport>& report() const { return report_; }
    bool detailsShown() const { return details_; }
    void showDetails(bool details);
    ui::Button* printButton() const { return print_; }
    ui::LoadArea* area() const { return area_; }
    // The texts on screen of the summary's cards: in register, expected, total sales, difference.
    QString cardText(int index) const;
    QColor differenceInk() const;

    // Opens the print preview of the report (nothing while it loads or after it failed). With the
    // details shown, once the orders' lines are read.
    void print();
    // Whether the details view is filled (the orders' lines read).
    bool detailsReady() const { return detailsFilled_; }

private:
    QCoro::Task<> load();
    // Reads the lines of the shift's orders on the worker, then fills the details view; once.
    QCoro::Task<> loadDetails();
    void presentPrint();
    void buildHeader();
    void buildViews();
    void fillSummary();
    void fillDetails();
    QString price(double amount) const { return context_.formatPrice(amount); }
    QString price(Money amount) const { return context_.formatPrice(amount); }

    db::ShiftEntity row_;
    ShiftsContext context_;
    std::shared_ptr<ShiftReports> reports_;
    bool loading_ = true;
    bool details_ = false;
    std::optional<ShiftReport> report_;
    std::optional<QString> error_;
    // The shift's orders with their lines, once the details are asked for.
    std::vector<Order> detailedOrders_;
    bool detailsLoading_ = false;
    bool detailsFilled_ = false;
    bool printWhenDetailed_ = false;
    ui::Button* print_ = nullptr;
    ui::StartLabel* duration_ = nullptr;
    ui::FilterPills* pills_ = nullptr;
    ui::StartLabel* orderStat_ = nullptr;
    ui::StartLabel* movementStat_ = nullptr;
    ui::LoadArea* area_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QWidget* summary_ = nullptr;
    QWidget* detailsView_ = nullptr;
    ui::StatRow* cards_ = nullptr;
    QColor differenceInk_;
};

}  // namespace kv
