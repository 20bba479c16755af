/*
 * Builds the purchase-order paths in steps, collection to record to action, so a change to the
 * collection path reaches them all.
 */
#include "features/purchases/data/purchase_order_paths.h"

namespace kv {

QString PurchaseOrderPaths::collection() {
    return QStringLiteral("/api/v1/purchase-orders");
}
QString PurchaseOrderPaths::record(const QString& id) {
    // The id is joined as given, so it must come already encoded, as receivePurchaseItems does
    // with pathSegment().
    return collection() + QLatin1Char('/') + id;
}
QString PurchaseOrderPaths::payments(const QString& id) {
    return record(id) + QStringLiteral("/payments");
}
QString PurchaseOrderPaths::approve(const QString& id) {
    return record(id) + QStringLiteral("/approve");
}
QString PurchaseOrderPaths::receive(const QString& id) {
    return record(id) + QStringLiteral("/receive");
}
QString PurchaseOrderPaths::cancel(const QString& id) {
    return record(id) + QStringLiteral("/cancel");
}

}  // namespace kv
