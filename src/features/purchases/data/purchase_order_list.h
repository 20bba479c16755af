#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>
#include <vector>

#include "features/purchases/data/purchase_dtos.h"

namespace kv {

// The purchase-order list read in one pass (core/records/one_pass_records.h) from the reply's bytes
// ({"data": [...]}) or the list file's ([...]), by the orders' table: never more lenient than
// PurchaseOrderDto::fromJson. Gives nothing for anything that reading would not take at once; the
// caller then reads the same bytes through fromJson, which says what is wrong.
// `bytes` is a reply (fromReply) or the list file.
std::optional<std::vector<PurchaseOrderDto>> readPurchaseOrderList(const QByteArray& bytes, bool fromReply);

// The same list read into the orders, each as its toEntity(now) makes it (a time stamp the server
// left out is `now`), one order at a time: the wire forms of a page are never all held. Nothing when
// readPurchaseOrderList gives nothing.
std::optional<std::vector<PurchaseOrder>> readPurchaseOrders(const QByteArray& bytes, bool fromReply,
                                                             const QDateTime& now);

// The list file's text: the orders' toJson forms, as a JSON list.
QByteArray writePurchaseOrderList(const std::vector<PurchaseOrderDto>& orders);

// The list file's text of the orders in `bytes`, as writePurchaseOrderList gives it of
// readPurchaseOrderList's orders, made one order at a time (a page's orders are never all held);
// nothing when readPurchaseOrderList gives nothing.
std::optional<QByteArray> purchaseOrderListText(const QByteArray& bytes, bool fromReply);

}  // namespace kv
