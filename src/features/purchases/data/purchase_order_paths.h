#pragma once

#include <QString>

namespace kv {

// The back-office paths of purchase orders, which are named by their text id.
struct PurchaseOrderPaths {
    // "/api/v1/purchase-orders"
    static QString collection();
    // "/api/v1/purchase-orders/<id>"
    static QString record(const QString& id);
    static QString payments(const QString& id);  // ".../payments"
    static QString approve(const QString& id);   // ".../approve"
    static QString receive(const QString& id);   // ".../receive"
    static QString cancel(const QString& id);    // ".../cancel"
};

}  // namespace kv
