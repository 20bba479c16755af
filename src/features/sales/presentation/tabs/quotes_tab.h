#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

#include "core/collections/record_table_model.h"
#include "core/state/broadcast.h"
#include "core/ui/document_list.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/sales/presentation/bloc/quote_bloc.h"
#include "features/sales/presentation/tabs/sales_tab_figures.h"
#include "features/sales/presentation/tabs/sales_tabs.h"

namespace kv {

class ManagementPanel;

// The quotes table's columns: reference, customer ("Walk-in" for none), status, items, total, valid
// until (red past its last day), created, and the actions the quote allows (view, edit, convert,
// delete; view and edit only with an editor).
std::vector<Column<Quote>> quotesColumns(bool withEditor, std::function<QDateTime()> now);

// The quotes tab: four counters over every quote, the status pills, the table filtered by the
// panel's search and the pill, all following the panel's QuoteBloc.
class QuotesTab : public PanelTab, public ui::DocumentListParts<Quote, sales_tabs::QuoteCounts> {
    Q_OBJECT
public:
    QuotesTab(ManagementPanel& panel, std::shared_ptr<QuoteBloc> bloc, SalesTabHooks hooks, QWidget* parent,
              std::function<QDateTime()> now = {});
    ~QuotesTab() override;

    void setSearchText(const QString& text) override;

    void view(const Quote& quote, bool readOnly);
    void confirmConvert(const Quote& quote);
    void confirmDelete(const Quote& quote);

private:
    void act(const Quote& quote, const QString& key);

    QPointer<ManagementPanel> panel_;
    std::shared_ptr<QuoteBloc> bloc_;
    SalesTabHooks hooks_;
    std::function<QDateTime()> now_;
    Subscription states_;
};

}  // namespace kv
