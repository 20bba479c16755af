#include "features/sales/data/sales_queue_routes.h"

#include "core/offline/queue_routes.h"
#include "features/sales/data/sales_api_paths.h"

namespace kv {

void addSalesQueueRoutes(OfflineQueueService& queue) {
    const QString quote = QStringLiteral("quote");
    const QString invoice = QStringLiteral("invoice");
    addCrudRoutes(queue, quote, {.collection = QString::fromLatin1(sales_api::kQuotes)});
    queue.addRoute(quote, QStringLiteral("convert_to_invoice"),
                   [](const QueuedOp&, const std::optional<QString>& id) {
                       return QueueRoute{queueRequest("POST", sales_api::quoteConversion(*id))};
                   });
    addCrudRoutes(queue, invoice, {.collection = QString::fromLatin1(sales_api::kInvoices)});
    queue.addRoute(invoice, QStringLiteral("record_payment"),
                   [](const QueuedOp& op, const std::optional<QString>& id) {
                       return QueueRoute{queueRequest("POST", sales_api::invoicePayment(*id), op.payload)};
                   });
}

}  // namespace kv
