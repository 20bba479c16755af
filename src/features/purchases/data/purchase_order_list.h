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
// left out is `now`), one order at a time: the wire forms of a page are never all held. With
// `withText`, the list file's text of the orders is made meanwhile, as writePurchaseOrderList gives
// it. Nothing when readPurchaseOrderList gives nothing.
struct PurchaseOrderPage {
    std::vector<PurchaseOrder> orders;
    QByteArray text;  // empty without withText
};
std::optional<PurchaseOrderPage> readPurchaseOrders(const QByteArray& bytes, bool fromReply,
                                                    const QDateTime& now, bool withText);

// The list file's text: the orders' toJson forms, as a JSON list.
QByteArray writePurchaseOrderList(const std::vector<PurchaseOrderDto>& orders);

}  // namespace kv
