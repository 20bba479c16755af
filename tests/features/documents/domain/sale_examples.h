#pragma once

#include <QDateTime>

#include "core/json/json.h"
#include "features/records/order.h"

namespace kv::test {

inline OrderItem saleLine(std::int64_t productId, const QString& name, double quantity, double price,
                          double taxRate = 20) {
    return OrderItem{.id = std::nullopt,
                     .productId = productId,
                     .variantId = std::nullopt,
                     .productName = name,
                     .quantity = quantity,
                     .price = price,
                     .tax = price * taxRate / 100,
                     .discount = 0};
}

// A small sale as the till stores it: Bread 2 x 14.00 and Cheese 0.5 kg at 24.00 (tax 20 % in the
// prices), paid with a 50 note, local row 17, not yet sent. Totals as the cart sums them: each
// line's gross, its net (gross / 1.2) and the difference.
inline Order smallSale() {
    const double gross1 = 2 * 14.00, gross2 = 0.5 * 24.00;
    const double net1 = gross1 / 1.2, net2 = gross2 / 1.2;
    return Order{.id = 17,
                 .uuid = QStringLiteral("6f1c2d4e-8a9b-4c3d-9e7f-0a1b2c3d4e5f"),
                 .reference = std::nullopt,
                 .total = gross1 + gross2,
                 .taxTotal = (gross1 - net1) + (gross2 - net2),
                 .subtotal = net1 + net2,
                 .status = Order::kPending,
                 .createdAt = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 41)),
                 .items = {saleLine(1, QStringLiteral("Bread"), 2, 14.00),
                           saleLine(7, QStringLiteral("Cheese"), 0.5, 24.00)},
                 .customerId = std::nullopt,
                 .paymentMethod = QStringLiteral("cash"),
                 .paymentDetails = Json{{"paid", 40.0}, {"due", 0.0}, {"tendered", 50.0}, {"change", 10.0}}};
}

}  // namespace kv::test
