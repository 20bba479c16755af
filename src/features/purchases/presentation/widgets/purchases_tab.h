#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "core/collections/record_table_model.h"
#include "core/config/money_format.h"
#include "core/money/money.h"
#include "core/offline/queue_replayer.h"
#include "core/state/broadcast.h"
#include "core/ui/document_list.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/purchases/presentation/bloc/purchase_order_bloc.h"

namespace kv {

// What the purchases tab needs from outside its feature: the price format, and the ways to open an
// order, edit one and start a new one (the composition root wires them). An opened order's actions
// are writes of the tab's `machine`, whose list follows each of them, so nothing is read again when
// it closes; an edit runs `done` when the list should be read again. Left empty, the row's action is
// not offered.
struct PurchasesContext {
    MoneyFormat formatPrice;
    std::function<void(QWidget* host, const PurchaseOrder& order, std::shared_ptr<PurchaseOrderBloc> machine)>
        view;
    std::function<void(QWidget* host, std::optional<PurchaseOrder> order, std::function<void()> done)> edit;
    // What a row whose queued write the back office refused offers: send it again, discard it.
    RefusedWrites refusedWrites;
};

// The figures over every order: total, draft, pending, received, unpaid, value.
struct PurchaseOrderFigures {
    int total = 0, draft = 0, pending = 0, received = 0, unpaid = 0;
    Money value;
};

// The management panel's "purchases" tab, with the panel's PurchaseOrderBloc (provided on the
// panel's scope while it is open; the panel asks for the list the first time the tab shows).
void addPurchasesTab(PanelTabRegistry& registry, std::function<PurchasesContext()> context);

// The table's columns: reference, supplier, status, payment, items, total, due, date (local time)
// and the row's actions (view; edit while the order can be edited; cancel while it can be
// cancelled; delete for a draft).
std::vector<Column<PurchaseOrder>> purchaseColumns(const PurchasesContext& context);

// The purchase orders of the panel's machine: five figures over every loaded order, the status
// pills, and the table narrowed by the panel's search (number or supplier) and the chosen status.
// A cancel and a delete ask first. A write the offline queue took is shown as queued (orange).
class PurchasesTab : public PanelTab, public ui::DocumentListParts<PurchaseOrder, PurchaseOrderFigures> {
    Q_OBJECT
public:
    PurchasesTab(std::shared_ptr<PurchaseOrderBloc> bloc, PurchasesContext context, QWidget* parent);
    ~PurchasesTab() override;

    void setSearchText(const QString& text) override;
    void reload() override;

    ui::StatRow* figures() const { return list_->counters(); }
    int shownRows() const;

    void act(const PurchaseOrder& order, const QString& key);

private:
    // Draws a state of the machine; `live`: one published now (its notice is posted).
    void showState(const PurchaseOrderState& state, bool live);
    void showOrders(const PurchaseOrderState& state);

    std::shared_ptr<PurchaseOrderBloc> bloc_;
    PurchasesContext context_;
    Subscription watch_;
};

}  // namespace kv
