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

std::optional<PurchaseOrderPage> readPurchaseOrders(const QByteArray& bytes, bool fromReply,
                                                    const QDateTime& now, bool withText) {
    std::optional<records::ConvertedList<PurchaseOrder>> read =
        records::readConverted<PurchaseOrder, PurchaseOrderDto>(
            bytes, shapeOf(fromReply),
            {.kind = fromReply ? ErrorKind::UnexpectedReply : ErrorKind::Cache, .now = now},
            withText ? kOrderText : 0);
    if (!read) return std::nullopt;
    return PurchaseOrderPage{.orders = std::move(read->records), .text = std::move(read->text)};
}

QByteArray writePurchaseOrderList(const std::vector<PurchaseOrderDto>& orders) {
    return records::writeList(orders, kOrderText);
}

}  // namespace kv
