#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

#include "core/collections/record_table_model.h"
#include "core/collections/shown_records.h"
#include "core/state/broadcast.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/sales/presentation/bloc/quote_bloc.h"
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

// The quotes table's columns: reference, customer ("Walk-in" for none), status, items, total, valid
// until (red past its last day), created, and the actions the quote allows (view, edit, convert,
// delete; view and edit only with an editor).
std::vector<Column<Quote>> quotesColumns(bool withEditor, std::function<QDateTime()> now);

// The quotes tab: four counters over every quote, the status pills, the table filtered by the
// panel's search and the pill, all following the panel's QuoteBloc.
class QuotesTab : public PanelTab {
    Q_OBJECT
public:
    QuotesTab(ManagementPanel& panel, std::shared_ptr<QuoteBloc> bloc, SalesTabHooks hooks, QWidget* parent,
              std::function<QDateTime()> now = {});

    void setSearchText(const QString& text) override;

    ui::LoadArea* area() const { return area_; }
    ui::RecordTableView* table() const { return table_; }
    ui::StatRow* counters() const { return counters_; }
    ui::FilterPills* pills() const { return pills_; }
    const RecordFilterProxy& shown() const { return *proxy_; }
    // Whether the rows shown are not yet those of the list, the search and the pill (worked out off
    // the window's thread, handed to the table in slices).
    bool isWorking() const { return rows_->busy() || model_->filling(); }
    const RecordTableModel<Quote>& model() const { return *model_; }

    void view(const Quote& quote, bool readOnly);
    void confirmConvert(const Quote& quote);
    void confirmDelete(const Quote& quote);

private:
    void render();
    void setFilter(const QString& filter);
    // Asks for the rows of the search and the pill.
    void narrow();

    QPointer<ManagementPanel> panel_;
    std::shared_ptr<QuoteBloc> bloc_;
    SalesTabHooks hooks_;
    std::function<QDateTime()> now_;
    Subscription states_;
    QString filter_ = QStringLiteral("all");
    RecordTableModel<Quote>* model_;
    RecordFilterProxy* proxy_;
    ui::RecordTableView* table_;
    ui::LoadArea* area_;
    ui::StatRow* counters_;
    ui::FilterPills* pills_;
    QString search_;
    // The rows shown and the counters, worked out off the window's thread.
    std::unique_ptr<ShownRecords<Quote, sales_tabs::QuoteCounts>> rows_;
    std::optional<sales_tabs::QuoteCounts> counts_;
    bool grew_ = false;  // the list shown is the first pages of one still coming
};

}  // namespace kv
