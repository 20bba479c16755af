/*
 * Turns purchase orders from and to list bytes through the shared one-pass record functions.
 */
#include "features/purchases/data/purchase_order_list.h"

#include "core/json/one_pass_reader.h"
#include "core/records/one_pass_records.h"

namespace kv {

std::optional<std::vector<PurchaseOrderDto>> readPurchaseOrderList(const QByteArray& bytes, bool fromReply) {
    // The caller's flag alone picks the expected shape; nothing here detects it from the bytes.
    return records::readList<PurchaseOrderDto>(
        bytes, fromReply ? json::one_pass::ListShape::DataWithoutFlag : json::one_pass::ListShape::Bare);
}

QByteArray writePurchaseOrderList(const std::vector<PurchaseOrderDto>& orders) {
    return records::writeList(orders, 2048);
}

}  // namespace kv
