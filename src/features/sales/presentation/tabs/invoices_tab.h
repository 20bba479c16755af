#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

#include "core/collections/record_table_model.h"
#include "core/state/broadcast.h"
#include "core/ui/document_list.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/sales/presentation/bloc/invoice_bloc.h"
#include "features/sales/presentation/tabs/sales_tab_figures.h"
#include "features/sales/presentation/tabs/sales_tabs.h"

namespace kv {

class ManagementPanel;

// The invoices table's columns: reference (with an "OVERDUE" tag), customer ("—" for none), status,
// total, paid, balance, due date, and the actions (details, print with a printer, record payment
// while a balance is due, delete when nothing was paid).
std::vector<Column<Invoice>> invoicesColumns(bool withPrinter, std::function<QDateTime()> now);

// The invoices tab: five counters over every invoice, the status pills, the table (overdue rows
// tinted red) filtered by the panel's search and the pill, all following the panel's InvoiceBloc.
class InvoicesTab : public PanelTab, public ui::DocumentListParts<Invoice, sales_tabs::InvoiceCounts> {
    Q_OBJECT
public:
    InvoicesTab(ManagementPanel& panel, std::shared_ptr<InvoiceBloc> bloc, SalesTabHooks hooks,
                QWidget* parent, std::function<QDateTime()> now = {});
    ~InvoicesTab() override;

    void setSearchText(const QString& text) override;

    void showDetail(const Invoice& invoice);
    void print(const Invoice& invoice);
    void recordPayment(const Invoice& invoice);
    void confirmDelete(const Invoice& invoice);

private:
    void act(const Invoice& invoice, const QString& key);

    QPointer<ManagementPanel> panel_;
    std::shared_ptr<InvoiceBloc> bloc_;
    SalesTabHooks hooks_;
    std::function<QDateTime()> now_;
    Subscription states_;
};

}  // namespace kv
