/*
 * Works out the figures of order lines and their totals, checks a receipt, and turns quantities
 * into text. `lineSums` is the one place where a line's tax and total are computed: order totals,
 * edited lines, new lines and lines to save all go through it. The receipt check starts from
 * `leftToReceive` and words its message with `quantityText`.
 */
#include "features/purchases/domain/purchase_order_sums.h"

#include <QRegularExpression>

#include <cmath>

#include "core/i18n/app_translations.h"
#include "core/money/exact_amount.h"

namespace kv::purchasing {

LineSums lineSums(const PurchaseOrderItem& item) {
    const ExactAmount net = item.unitCost * ExactAmount::of(item.orderedQuantity);
    const Money roundedNet = net.rounded();
    // Rounded from the exact net, not from `roundedNet`. Two units at 0.512 with 10% tax: the net
    // 1.024 gives 1.02, the total 1.1264 gives 1.13, and the tax is the 0.11 between them; 0.1024
    // rounded alone would give 0.10 and the three would not add up.
    const Money total = (net + net.percent(item.taxRate)).rounded();
    return {roundedNet, total - roundedNet, total};
}

OrderSums orderSums(const std::vector<PurchaseOrderItem>& items, bool vat, Money shipping) {
    OrderSums sums;
    for (const auto& item : items) {
        const LineSums line = lineSums(item);
        // Adds nets already rounded, so the subtotal matches the lines' cents.
        sums.subtotal += line.net;
        if (vat) sums.tax += line.tax;
    }
    sums.total = sums.subtotal + sums.tax + shipping;
    return sums;
}

PurchaseOrderItem withFigures(PurchaseOrderItem item, std::optional<double> quantity,
                              std::optional<ExactAmount> unitCost, std::optional<double> taxRate) {
    if (quantity) item.orderedQuantity = *quantity;
    if (unitCost) item.unitCost = *unitCost;
    if (taxRate) item.taxRate = *taxRate;
    // Must follow the three assignments, since it reads them from the item.
    const LineSums sums = lineSums(item);
    item.taxAmount = sums.tax;
    item.total = sums.total;
    return item;
}

std::vector<PurchaseOrderItem> linesToSave(std::vector<PurchaseOrderItem> items, bool vat) {
    if (vat) return items;
    // The 0.0 is a given rate, not a missing one, so tax comes out as zero and the total as the
    // net.
    for (auto& item : items) item = withFigures(std::move(item), std::nullopt, std::nullopt, 0.0);
    return items;
}

PurchaseOrderItem newLine(const QString& id, const QString& productId, const QString& name,
                          const QString& sku, double productTaxRate, bool vat) {
    PurchaseOrderItem item;
    item.id = id;
    item.productId = productId;
    item.productName = name;
    item.sku = sku;
    return withFigures(std::move(item), 1.0, ExactAmount(), vat ? productTaxRate : 0.0);
}

QString leadingAmount(const QString& typed, int decimals) {
    // A digit must come first, so ".5" gives an empty text.
    const QRegularExpression pattern(QStringLiteral("^\\d+\\.?\\d{0,%1}").arg(decimals));
    const QRegularExpressionMatch match = pattern.match(typed);
    return match.hasMatch() ? match.captured(0) : QString();
}

double leftToReceive(const PurchaseOrderItem& item) {
    return std::max(0.0, item.orderedQuantity - item.receivedQuantity);
}

QString quantityText(double quantity) {
    QString text = QString::number(quantity, 'g', 12);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

QString shownQuantity(double quantity) {
    // The bound keeps the cast within qint64 and sends infinity, which equals its own floor, to
    // the other branch.
    if (quantity == std::floor(quantity) && std::abs(quantity) < 1e15)
        return QString::number(static_cast<qint64>(quantity));
    return QString::number(quantity, 'f', 2);
}

int unitsPerPack(const PurchaseOrderItem& item) {
    return item.conversionFactor ? static_cast<int>(*item.conversionFactor) : 1;
}

std::optional<QString> receiptProblem(const PurchaseOrderItem& item, double quantity) {
    const double left = leftToReceive(item);
    //% "Nothing left to receive"
    if (left <= 1e-9) return kv::tr("po_nothing_left_to_receive");
    //% "Enter a quantity above 0"
    if (!(quantity > 0)) return kv::tr("po_enter_quantity_above_zero");
    //% "Only %1 left to receive"
    if (quantity > left + 1e-9) return kv::tr("po_only_left_to_receive").arg(quantityText(left));
    return std::nullopt;
}

QString receivedMessage(double quantity, const QString& productName) {
    //% "Received %1 × %2 ✓"
    return kv::tr("po_received_line").arg(quantityText(quantity), productName);
}

}  // namespace kv::purchasing
