#pragma once

#include <QString>

#include "features/records/order.h"

namespace kv {

// The pieces of a sale receipt that its text and ESC/POS forms print alike.

// The number a sale prints under: the server's reference without surrounding blanks, unless it is
// empty or the word "null" in any case; else the local row id; else the uuid. An order keeps this
// number from its first print on as long as the caller hands over the stored order (with its id).
QString saleOrderNumber(const Order& order);

// The sale time as "yyyy-MM-dd HH:mm", in the time the order holds (local for sales at the till).
QString saleTime(const Order& order);

// A line quantity: a whole number without decimals (2, -1), any other with three (0.500, 1.250).
QString saleQuantity(double quantity);

// What a line comes to, as the cart worked it out and stored it in the order's total: on a refund line
// what it paid back (OrderItem::paidBack), else its unit price in cents times its quantity, rounded
// once, half away from zero (1.234 kg at 8.99 is "11.09"; 3 at 2.675 is "8.03"). A price or quantity
// no amount can be made of prints as its plain product.
QString saleLineTotal(const OrderItem& item);

// The payment method code upper-cased (CASH, VIREMENT); "N/A" when it is empty or blank.
QString salePaymentCode(const QString& paymentMethod);

// The closing line of a receipt: the shop's footer note. The note a store holds until the shop
// writes its own ("Thank You!") prints as the thanks of the receipt's language; an empty note prints
// nothing.
QString saleFooterText(const QString& footerNote, const QString& thankYouText);

}  // namespace kv
