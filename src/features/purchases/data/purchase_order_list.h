#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

#include "features/purchases/data/purchase_dtos.h"

namespace kv {

// The purchase-order list read in one pass (core/json/one_pass_reader.h) from the reply's bytes
// ({"data": [...]}) or the list file's ([...]), by the rules of PurchaseOrderDto::fromJson. Gives
// nothing for anything those rules would not take at once; the caller then reads the same bytes
// through fromJson, which says what is wrong.
// `bytes` is a reply (fromReply) or the list file.
std::optional<std::vector<PurchaseOrderDto>> readPurchaseOrderList(const QByteArray& bytes, bool fromReply);

}  // namespace kv
