/*
 * Lays out a purchase order as a PDF. buildPurchaseOrderPdf describes the page's fixed parts in a
 * RecordPage and hands recordPdf a callback that fills the body flow from top to bottom: summary
 * cards, items, totals and, if there are any, payments. Amounts are printed as the order stores
 * them; nothing is recalculated here. The small helpers above it only choose colours from the
 * palette.
 */
#include "features/documents/domain/pdf/document_pdfs.h"

#include "features/documents/domain/pdf/pdf_document_parts.h"
#include "features/documents/domain/pdf/pdf_file_name.h"

namespace kv {

using namespace pdf;
using textlayout::moneyDh;

namespace {

// Supplier payments, on the method in lower case: "cash" green, containing "bank" or "transfer" blue,
// containing "cheque" or "check" amber, anything else violet.
const PdfColor& supplierMethodColor(const QString& method) {
    // The order of the tests decides mixed names: "Bank cheque" is blue because "bank" is tried
    // before "cheque". Cash must match in full, so "cash deposit" is violet.
    const QString m = method.toLower();
    if (m == QLatin1String("cash")) return palette::green;
    if (m.contains(QLatin1String("bank")) || m.contains(QLatin1String("transfer"))) return palette::blue;
    if (m.contains(QLatin1String("cheque")) || m.contains(QLatin1String("check"))) return palette::amber;
    return palette::violet;
}

// A status other than paid or partial, unknown ones included, gives red.
const PdfColor& dueColor(const QString& paymentStatus) {
    if (paymentStatus == QLatin1String(PurchaseOrder::kPaid)) return palette::green;
    if (paymentStatus == QLatin1String(PurchaseOrder::kPaymentPartial)) return palette::amber;
    return palette::red;
}

// With 10 ordered, 10 or 12 received is green, 4 is amber and 0 is slate. An ordered quantity of 0
// is green at once, since the first test already holds.
const QColor& receivedColor(const PurchaseOrderItem& item) {
    if (item.receivedQuantity >= item.orderedQuantity) return palette::green.strong;
    if (item.receivedQuantity > 0) return palette::amber.strong;
    return palette::slate.strong;
}

}  // namespace

QByteArray buildPurchaseOrderPdf(const DocumentContext& context, const PurchaseOrder& purchaseOrder) {
    const textlayout::Labels& t = context.labels();
    const PurchaseOrder& po = purchaseOrder;
    // The status colours are addresses of palette constants, which live as long as the program, so
    // the page can hold them without owning them. The expected date is optional and is
    // dereferenced only when set; otherwise a dash stands in.
    const RecordPage page{
        .title = QStringLiteral("PO ") + po.orderNumber,
        .heading = t("doc_purchase_order"),
        .status = po.status,
        .statusColors = {{PurchaseOrder::kReceived, &palette::green},
                         {PurchaseOrder::kApproved, &palette::blue},
                         {PurchaseOrder::kPartial, &palette::amber},
                         {PurchaseOrder::kCancelled, &palette::red},
                         {PurchaseOrder::kPending, &palette::violet}},
        .otherStatus = &palette::slate,
        .number = {t("doc_po_num"), po.orderNumber},
        .party = {t("doc_supplier"), po.supplierName},
        .date = po.orderDate,
        .term = {t("doc_expected"),
                 po.expectedDeliveryDate ? textlayout::date(*po.expectedDeliveryDate) : QStringLiteral("—"),
                 palette::amber.strong},
        .notes = po.notes,
        .terms = po.terms};

    // The callback captures by reference, so it has to run before this function returns.
    return recordPdf(context, page, [&](Flow& flow) {
        // The first card counts order lines, not units: two products of 10 each show 2. The colour
        // of the due card follows the payment status, not the amount.
        summaryCards(flow, {{t("doc_items"), QString::number(po.items.size()), palette::indigo, {}},
                            {t("doc_total"), moneyDh(po.total), palette::indigo, {}},
                            {t("doc_paid"), moneyDh(po.paidAmount), palette::green, {}},
                            {t("doc_due"), moneyDh(po.dueAmount), dueColor(po.paymentStatus), {}}});

        flow.space(kBlockGap);
        std::vector<std::vector<Cell>> rows;
        for (const PurchaseOrderItem& item : po.items) {
            // The SKU becomes a second line in the product cell; without one the cell has a single
            // line.
            std::vector<CellLine> product{{item.productName, cellStyle(palette::darkText, true)}};
            if (!item.sku.isEmpty()) {
                product.push_back(
                    {QStringLiteral("SKU: ") + item.sku, smallCellStyle(palette::slate.strong)});
            }
            // The six cells must stay in the order of the six columns given to the table below, or
            // values would appear under the wrong heading.
            rows.push_back(
                {linesCell(std::move(product)),
                 textCell(textlayout::quantity(item.orderedQuantity), cellStyle(palette::darkText, true)),
                 textCell(textlayout::quantity(item.receivedQuantity), cellStyle(receivedColor(item), true)),
                 textCell(moneyDh(item.unitCost), cellStyle()),
                 textCell(textlayout::percent(item.taxRate), cellStyle(palette::slate.strong)),
                 textCell(moneyDh(item.total), cellStyle(palette::darkText, true))});
        }
        // The table goes into `body`, the flow that section passes in, and not into the outer
        // `flow`.
        section(flow, QStringLiteral("ITEMS (%1)").arg(po.items.size()), palette::indigo.strong,
                [&](Flow& body) {
                    table(body,
                          {{t("doc_product"), 3.2, Align::Leading},
                           {t("doc_ordered"), 1.5, Align::Center},
                           {t("doc_received"), 1.5, Align::Center},
                           {t("doc_cost"), 1.5, Align::Trailing},
                           {t("doc_tva"), 1.2, Align::Center},
                           {t("doc_total"), 1.8, Align::Trailing}},
                          rows);
                });

        flow.space(kBlockGap);
        // The paid and due amounts go into the same list, so they have to be added before
        // amountRows receives it.
        std::vector<AmountRow> totals =
            recordTotals(t, po.subtotal, po.taxAmount, po.discountAmount, po.total, po.shippingCost);
        addPaidAndDue(totals, t, po.paidAmount, t("doc_due"), po.dueAmount);
        amountRows(flow, 260, totals);

        // An order without payments gets neither the section nor the gap before it.
        if (!po.payments.empty()) {
            flow.space(kBlockGap);
            std::vector<std::vector<Cell>> paymentRows;
            for (const PurchasePayment& payment : po.payments) {
                // Copied so that the cell's lambda can own it: the lambda may run after this loop
                // step has ended, when a reference to the local would dangle.
                const QString method = payment.paymentMethod;
                // The optional is read only after present() has accepted it; otherwise the cell
                // shows a dash.
                const QString reference =
                    textlayout::present(payment.reference) ? *payment.reference : QStringLiteral("—");
                // These four cells follow the order of the date, method, reference and amount
                // columns below.
                paymentRows.push_back(
                    {textCell(textlayout::date(payment.paymentDate), cellStyle(palette::slate.strong)),
                     boxCell([method](const LayoutContext& c) {
                         return tag(c, method, supplierMethodColor(method));
                     }),
                     textCell(reference, cellStyle(palette::slate.strong)),
                     textCell(moneyDh(payment.amount), cellStyle(palette::green.strong, true))});
            }
            const QString title = QStringLiteral("PAYMENT HISTORY (%1)").arg(po.payments.size());
            section(flow, title, palette::green.strong, [&](Flow& body) {
                table(body,
                      {{t("doc_col_date"), 2, Align::Leading},
                       {t("doc_col_method"), 2.5, Align::Leading},
                       {t("doc_col_reference"), 2, Align::Leading},
                       {t("doc_col_amount"), 2, Align::Trailing}},
                      paymentRows);
            });
        }
    });
}

QString pdfFileName(const PurchaseOrder& purchaseOrder) {
    // Calls the two-argument overload from kv::pdf, visible through the using directive, so this
    // is not recursion. Order 2024-7 is named "po_2024-7.pdf".
    return pdfFileName(PdfKind::PurchaseOrder, purchaseOrder.orderNumber);
}

}  // namespace kv
