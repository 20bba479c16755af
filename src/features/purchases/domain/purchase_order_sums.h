#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "core/money/exact_amount.h"
#include "core/money/money.h"
#include "features/purchases/domain/entities/purchase_order.h"

// The editor's arithmetic and the checks of a receipt, in cents (core/money).
namespace kv::purchasing {

// One line's net amount (quantity × unit cost), its tax at its own rate and its total. The net and
// the total are each worked out exactly and rounded once to the cent; the tax is what they leave.
struct LineSums {
    Money net;
    Money tax;
    Money total;
};
LineSums lineSums(const PurchaseOrderItem& item);

// The totals under the editor's lines. With VAT off no tax is counted (and the saved lines carry a
// rate of 0); shipping is added to the total.
struct OrderSums {
    Money subtotal;  // "TOTAL HT"
    Money tax;       // "TVA"
    Money total;     // "TOTAL TTC"
};
OrderSums orderSums(const std::vector<PurchaseOrderItem>& items, bool vat, Money shipping);

// The line with new figures, its tax and total worked out again.
PurchaseOrderItem withFigures(PurchaseOrderItem item, std::optional<double> quantity,
                              std::optional<ExactAmount> unitCost, std::optional<double> taxRate);

// The lines as they are saved: with VAT off, every rate 0 (and no tax); with it on, as they are.
std::vector<PurchaseOrderItem> linesToSave(std::vector<PurchaseOrderItem> items, bool vat);

// A new line from a catalogue product: quantity 1, its own tax rate (0 with VAT off), no unit cost
// yet (the user types the cost; the selling price is not a cost), unit type "single".
PurchaseOrderItem newLine(const QString& id, const QString& productId, const QString& name,
                          const QString& sku, double productTaxRate, bool vat);

// What a typed amount keeps: its leading digits, a point and at most `decimals` decimals ("12.345"
// with 2 gives "12.34", "7.55" with 1 gives "7.5", "a1" gives "").
QString leadingAmount(const QString& typed, int decimals);

// The quantity still to come on a line.
double leftToReceive(const PurchaseOrderItem& item);

// The check of one line of a receipt: nothing when `quantity` may be received now, else the message
// ("Nothing left to receive", "Only 3.0 left to receive").
std::optional<QString> receiptProblem(const PurchaseOrderItem& item, double quantity);

// "Received 5.0 × Green tea ✓"
QString receivedMessage(double quantity, const QString& productName);

// A quantity as the receipts write it: at least one decimal ("5.0", "2.5", "0.333").
QString quantityText(double quantity);

// A quantity as the order's screens show it: a whole number without decimals ("3"), any other value
// with two ("2.50", "-0.50").
QString shownQuantity(double quantity);

// The units in one unit of a line's type: its conversion factor with the fraction dropped (12.7
// gives 12), 1 when it has none.
int unitsPerPack(const PurchaseOrderItem& item);

}  // namespace kv::purchasing
