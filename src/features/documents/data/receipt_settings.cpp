/*
 * Builds a made-up sale from constants, so that a receipt can be laid out without a real order.
 * Only the creation time comes from the caller.
 */
#include "features/documents/data/receipt_settings.h"

namespace kv {

Order buildPreviewOrder(const QDateTime& now) {
    // The quantity is fixed at 1, so a line's price is also its amount.
    auto line = [](std::int64_t productId, const char* name, double price, double tax) {
        return OrderItem{.id = std::nullopt,
                         .productId = productId,
                         .variantId = std::nullopt,
                         .productName = QString::fromLatin1(name),
                         .quantity = 1,
                         .price = price,
                         .tax = tax,
                         .discount = 0};
    };
    // The amounts are literals, not sums: 14 + 15 + 24 = 53 and 45.33 + 7.67 = 53. Whoever changes
    // a price must adjust them by hand.
    return Order{
        .id = std::nullopt,
        .uuid = QStringLiteral("preview"),
        .reference = QStringLiteral("PREVIEW-001"),
        .total = 53,
        .taxTotal = 7.67,
        .subtotal = 45.33,
        .status = Order::kPending,
        .createdAt = now,
        .items = {line(1, "Bread", 14.00, 2.80), line(3, "Eggs", 15.00, 3.00), line(5, "Chips", 24.00, 4.80)},
        .customerId = std::nullopt,
        .paymentMethod = QStringLiteral("cash"),
        .paymentDetails = std::nullopt};
}

}  // namespace kv
