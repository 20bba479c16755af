/*
 * Tells the offline queue which request to send for a waiting quote or invoice write, found by its
 * entity and operation names.
 */
#include "features/sales/data/sales_queue_routes.h"

#include "core/offline/queue_routes.h"
#include "features/sales/data/sales_api_paths.h"

namespace kv {
namespace {

// With "/api/v1/quotes" and id "7" this gives "/api/v1/quotes/7/" and then the suffix, which
// therefore brings no leading slash.
QString actionPath(const char* collection, const QString& id, const char* suffix) {
    return QString::fromLatin1(collection) + QLatin1Char('/') + id + QLatin1Char('/') + QLatin1String(suffix);
}

}  // namespace

void addSalesQueueRoutes(OfflineQueueService& queue) {
    const QString quote = QStringLiteral("quote");
    const QString invoice = QStringLiteral("invoice");
    addCrudRoutes(queue, quote, {.collection = QString::fromLatin1(sales_api::kQuotes)});
    // The operation name must equal the one convertToInvoice passes to actOnRow. The request has
    // no body.
    queue.addRoute(
        quote, QStringLiteral("convert_to_invoice"), [](const QueuedOp&, const std::optional<QString>& id) {
            return QueueRoute{
                queueRequest("POST", actionPath(sales_api::kQuotes, *id, sales_api::kConversionSuffix))};
        });
    addCrudRoutes(queue, invoice, {.collection = QString::fromLatin1(sales_api::kInvoices)});
    // Unlike a conversion, a payment sends its queued payload as the body.
    queue.addRoute(
        invoice, QStringLiteral("record_payment"), [](const QueuedOp& op, const std::optional<QString>& id) {
            return QueueRoute{queueRequest(
                "POST", actionPath(sales_api::kInvoices, *id, sales_api::kPaymentSuffix), op.payload)};
        });
}

}  // namespace kv
