#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

#include "core/collections/record_table_model.h"
#include "core/collections/shown_records.h"
#include "core/state/broadcast.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/sales/presentation/bloc/invoice_bloc.h"
#include "features/sales/presentation/tabs/sales_tab_figures.h"
#include "features/sales/presentation/tabs/sales_tabs.h"

namespace kv {

class ManagementPanel;
namespace ui {
class FilterPills;
class LoadArea;
class RecordTableView;
class StatRow;
}  // namespace ui

// The invoices table's columns: reference (with an "OVERDUE" tag), customer ("—" for none), status,
// total, paid, balance, due date, and the actions (details, print with a printer, record payment
// while a balance is due, delete when nothing was paid).
std::vector<Column<Invoice>> invoicesColumns(bool withPrinter, std::function<QDateTime()> now);

// The invoices tab: five counters over every invoice, the status pills, the table (overdue rows
// tinted red) filtered by the panel's search and the pill, all following the panel's InvoiceBloc.
class InvoicesTab : public PanelTab {
    Q_OBJECT
public:
    InvoicesTab(ManagementPanel& panel, std::shared_ptr<InvoiceBloc> bloc, SalesTabHooks hooks,
                QWidget* parent, std::function<QDateTime()> now = {});

    void setSearchText(const QString& text) override;

    ui::LoadArea* area() const { return area_; }
    ui::RecordTableView* table() const { return table_; }
    ui::StatRow* counters() const { return counters_; }
    ui::FilterPills* pills() const { return pills_; }
    const RecordFilterProxy& shown() const { return *proxy_; }
    // Whether the rows shown are not yet those of the list, the search and the pill (worked out off
    // the window's thread, handed to the table in slices).
    bool isWorking() const { return rows_->busy() || model_->filling(); }
    const RecordTableModel<Invoice>& model() const { return *model_; }

    void showDetail(const Invoice& invoice);
    void print(const Invoice& invoice);
    void recordPayment(const Invoice& invoice);
    void confirmDelete(const Invoice& invoice);

private:
    void render();
    void setFilter(const QString& filter);
    // Asks for the rows of the search and the pill.
    void narrow();

    QPointer<ManagementPanel> panel_;
    std::shared_ptr<InvoiceBloc> bloc_;
    SalesTabHooks hooks_;
    std::function<QDateTime()> now_;
    Subscription states_;
    QString filter_ = QStringLiteral("all");
    RecordTableModel<Invoice>* model_;
    RecordFilterProxy* proxy_;
    ui::RecordTableView* table_;
    ui::LoadArea* area_;
    ui::StatRow* counters_;
    ui::FilterPills* pills_;
    QString search_;
    // The rows shown and the counters, worked out off the window's thread.
    std::unique_ptr<ShownRecords<Invoice, sales_tabs::InvoiceCounts>> rows_;
    std::optional<sales_tabs::InvoiceCounts> counts_;
    bool grew_ = false;  // the list shown is the first pages of one still coming
};

}  // namespace kv
