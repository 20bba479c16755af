#pragma once

#include <QPointer>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

#include "core/state/broadcast.h"
#include "core/ui/window_page.h"
#include "features/device/hardware/receipt_format.h"
#include "features/reports/data/report_reads.h"
#include "features/reports/domain/report_period.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kv {

class AuthBloc;
class Clock;
class HardwareService;
class PosDatabase;
class ShiftBloc;
struct Shift;
namespace ui {
class SideNavPage;
class FilterPills;
class Button;
class StartLabel;
}  // namespace ui

// What the reports page works with, from the service locator in the terminal, made by hand in tests.
struct ReportServices {
    std::shared_ptr<PosDatabase> database;
    std::shared_ptr<Clock> clock;
    QTimeZone zone;
    // The receipt format the prints are laid out for; throws when the settings cannot be read.
    std::function<ReceiptFormat()> receiptFormat;
    std::function<std::shared_ptr<HardwareService>()> hardware;
    // The branch of the terminal's settings, when it has one.
    std::function<std::optional<QString>()> settingsBranch;

    static ReportServices fromServiceLocator();
};

// The sales reports, over the whole window: the views in the sidebar (summary, customer dues,
// cashiers), the period in the top bar (the open shift, today, this week, this month, this year or
// a custom range of days), the branch and cashier they are for. The figures are read on a worker
// connection only when the view, the period or the stored data change; a read overtaken by a newer
// one is dropped. Each view prints its plain-text report on the receipt printer; a failed print
// shows a red notice.
class ReportsPage : public ui::WindowPage {
    Q_OBJECT
public:
    // The shift and sign-in machines are the selling screen's (either may be missing).
    ReportsPage(QWidget* host, std::shared_ptr<ShiftBloc> shift, std::shared_ptr<AuthBloc> auth,
                ReportServices services);
    ~ReportsPage() override;

    static ReportsPage* show(QWidget* host, std::shared_ptr<ShiftBloc> shift, std::shared_ptr<AuthBloc> auth,
                             ReportServices services = ReportServices::fromServiceLocator());

    ReportTab tab() const { return tab_; }
    ReportRange range() const { return range_; }
    std::optional<ReportDays> customDays() const { return custom_; }
    ReportSpan span() const;
    QString branchLabel() const;
    QString cashierLabel() const;
    // Reads started so far (one per view, period or data change), and whether one is under way.
    int readsStarted() const { return readsStarted_; }
    bool isReading() const;

    void chooseTab(ReportTab tab);
    void chooseRange(ReportRange range);
    // A period of days confirmed in the picker.
    void chooseDays(const ReportDays& days);
    // Opens the picker over the page.
    void pickCustom();
    // Prints the current view's report.
    void printCurrent();

    // The figures last shown.
    const std::optional<SalesSummary>& summary() const { return summary_; }
    const std::optional<CustomerDues>& dues() const { return dues_; }
    const std::optional<CashierFigures>& cashiers() const { return cashiers_; }

Q_SIGNALS:
    // A view was filled with a read's figures, or its error.
    void viewShown(ReportTab tab);
    void printed(ReportTab tab, bool ok);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct ViewState {
        QWidget* holder = nullptr;
        QVBoxLayout* layout = nullptr;
        std::optional<QString> key;  // what the figures shown were read for
        bool stale = true;
        int generation = 0;
    };

    void build();
    void retranslate();
    void refresh();
    void dataChanged();
    void updateBars();
    QString viewKey(ReportTab tab) const;
    std::optional<Shift> activeShift() const;
    std::optional<ReportShift> reportShift() const;
    ViewState& view(ReportTab tab) { return views_[static_cast<int>(tab)]; }

    void showLoading(ReportTab tab);
    void showError(ReportTab tab, const QString& error);
    void showSummary();
    void showDues();
    void showCashiers();

    static QCoro::Task<> read(QPointer<ReportsPage> page, ReportTab tab, int generation);
    static QCoro::Task<> print(QPointer<ReportsPage> page, ReportTab tab, std::function<QString(int)> text,
                               ReportServices services);

    std::shared_ptr<ShiftBloc> shift_;
    std::shared_ptr<AuthBloc> auth_;
    ReportServices services_;
    std::shared_ptr<ReportReads> reads_;
    Subscription shiftSub_, authSub_, dataSub_;

    ReportTab tab_ = ReportTab::summary;
    ReportRange range_ = ReportRange::shift;
    std::optional<ReportDays> custom_;
    int readsStarted_ = 0;
    int readsRunning_ = 0;
    ViewState views_[3];
    std::optional<SalesSummary> summary_;
    std::optional<CustomerDues> dues_;
    std::optional<CashierFigures> cashiers_;

    ui::SideNavPage* nav_ = nullptr;
    QLabel* date_ = nullptr;
    ui::StartLabel* title_ = nullptr;
    ui::StartLabel* branch_ = nullptr;
    ui::StartLabel* cashier_ = nullptr;
    ui::StartLabel* shiftChip_ = nullptr;
    ui::StartLabel* periodChip_ = nullptr;
    ui::FilterPills* periods_ = nullptr;
    ui::Button* customButton_ = nullptr;
};

}  // namespace kv
