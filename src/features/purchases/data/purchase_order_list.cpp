#include "features/purchases/data/purchase_order_list.h"

#include "core/json/one_pass_reader.h"
#include "core/records/one_pass_records.h"

namespace kv {
namespace {

// Room in the list file's text for one order.
constexpr std::size_t kOrderText = 2048;

json::one_pass::ListShape shapeOf(bool fromReply) {
    return fromReply ? json::one_pass::ListShape::DataWithoutFlag : json::one_pass::ListShape::Bare;
}

}  // namespace

std::optional<std::vector<PurchaseOrderDto>> readPurchaseOrderList(const QByteArray& bytes, bool fromReply) {
    return records::readList<PurchaseOrderDto>(bytes, shapeOf(fromReply));
}

std::optional<std::vector<PurchaseOrder>> readPurchaseOrders(const QByteArray& bytes, bool fromReply,
                                                             const QDateTime& now) {
    return records::readConverted<PurchaseOrder, PurchaseOrderDto>(
        bytes, shapeOf(fromReply),
        {.kind = fromReply ? ErrorKind::UnexpectedReply : ErrorKind::Cache, .now = now});
}

QByteArray writePurchaseOrderList(const std::vector<PurchaseOrderDto>& orders) {
    return records::writeList(orders, kOrderText);
}

std::optional<QByteArray> purchaseOrderListText(const QByteArray& bytes, bool fromReply) {
    return records::rewriteList<PurchaseOrderDto>(bytes, shapeOf(fromReply), kOrderText);
}

}  // namespace kv
