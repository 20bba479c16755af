#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/offline/queue_replayer.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

namespace kv {

class PanelTabRegistry;

// What the sales tabs open that lives in other features, given when the tabs are registered.
struct SalesTabHooks {
    // Opens the quote editor over `host`: a new quote (none) or `quote`, read-only when asked.
    // `closed` runs with true when the editor created or updated a quote. Empty: the quotes tab
    // offers no New, View or Edit.
    std::function<void(QWidget* host, std::optional<Quote> quote, bool readOnly,
                       std::function<void(bool saved)> closed)>
        openQuoteEditor;
    // Opens the print preview of an invoice over `host` (text, ESC/POS, A4/A5 PDF). Empty: no
    // print actions.
    std::function<void(QWidget* host, const Invoice& invoice)> printInvoice;
    // What a row whose queued write the back office refused offers: send it again, discard it.
    // Empty: the row shows the refusal and offers neither.
    RefusedWrites refusedWrites;
};

// The management panel's quotes and invoices tabs, each over its state machine (QuoteBloc,
// InvoiceBloc), which the panel owns while it is open and loads when the tab is first shown or
// refreshed.
void addQuotesTab(PanelTabRegistry& registry, SalesTabHooks hooks = {});
void addInvoicesTab(PanelTabRegistry& registry, SalesTabHooks hooks = {});

}  // namespace kv
