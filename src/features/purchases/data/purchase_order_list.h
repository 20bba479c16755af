#pragma once

#include <QByteArray>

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

// The list file's text: the orders' toJson forms, as a JSON list.
QByteArray writePurchaseOrderList(const std::vector<PurchaseOrderDto>& orders);

}  // namespace kv
