/*
 * Turns receipt settings and a sale into a flat list of lines that a view can draw from top to
 * bottom. The format is settled first, since it decides the paper width, the label and whether the
 * paper is a roll, which the barcode line depends on later. The lines then follow in reading
 * order: merchant, order details, items, totals, payment and footer. Small helpers build the
 * common kinds of line, and nothing is kept between calls.
 */
#include "features/settings/presentation/bloc/receipt_preview.h"

#include <QFileInfo>

#include <cmath>

#include "core/config/money_format.h"
#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/ui/color_roles.h"
#include "core/util/number_format.h"
#include "features/documents/domain/sale_receipt_fields.h"

namespace kv {
namespace {

using Line = ReceiptPreviewLine;
using Kind = ReceiptPreviewLine::Kind;

QString money(double amount) {
    return MoneyFormat::asPrinted()(amount);
}

Line centred(const QString& text) {
    return Line{.kind = Kind::centred, .text = text, .muted = true};
}

Line row(const QString& label, const QString& value, bool muted = false) {
    return Line{.kind = Kind::row, .text = label, .value = value, .muted = muted};
}

Line rule() {
    return Line{.kind = Kind::rule};
}

Line gap(int pixels) {
    return Line{.kind = Kind::gap, .space = pixels};
}

}  // namespace

QString previewDateText(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd  HH:mm"));
}

QString previewQuantityText(double quantity) {
    // A whole number equals its own floor: 2.0 gives "2", while 1.5 differs from 1 and gives
    // "1.500".
    if (quantity == std::floor(quantity)) return formatFixed(quantity, 0);
    return formatFixed(quantity, 3);
}

ReceiptPreview ReceiptPreview::build(const ReceiptSettings& s, const Order& order) {
    ReceiptPreview p;
    p.format = s.format;
    switch (s.format) {
        case ReceiptFormat::mm80:
            p.paperWidth = 320;
            //% "80 mm Thermal"
            p.formatLabel = kv::tr("preview_format_80mm");
            p.labelColor = QColor::fromRgba(ui::roles::connection::installed);
            break;
        case ReceiptFormat::mm58:
            p.paperWidth = 240;
            //% "58 mm Thermal"
            p.formatLabel = kv::tr("preview_format_58mm");
            p.labelColor = QColor::fromRgba(ui::roles::connection::networkDirect);
            break;
        // The preview starts out as a roll, so only the two sheet formats have to clear the flag.
        case ReceiptFormat::a4:
            p.thermal = false;
            p.paperWidth = 420;
            //% "A4 Paper"
            p.formatLabel = kv::tr("preview_format_a4");
            p.labelColor = QColor::fromRgba(ui::roles::connection::printServer);
            break;
        case ReceiptFormat::a5:
            p.thermal = false;
            p.paperWidth = 360;
            //% "A5 Paper"
            p.formatLabel = kv::tr("preview_format_a5");
            p.labelColor = QColor::fromRgba(ui::roles::connection::bluetooth);
            break;
    }
    // The order matters: the optional is tested before it is read, and the disk is asked last. A
    // path that names a folder or a missing file leaves the logo unset.
    if (s.showLogo && s.logoPath && !s.logoPath->isEmpty() && QFileInfo(*s.logoPath).isFile())
        p.logoPath = s.logoPath;

    auto& lines = p.lines;
    lines.push_back(Line{.kind = Kind::title, .text = s.merchantName});
    // Empty fields add no line, so the merchant block closes up without blank rows.
    for (const QString* text : {&s.merchantAddress, &s.merchantPhone, &s.merchantEmail, &s.merchantWebsite}) {
        if (!text->isEmpty()) lines.push_back(centred(*text));
    }
    // The gap belongs to the tax id and is added only with it; otherwise it would leave an empty
    // strip above the rule.
    if (!s.merchantTaxId.isEmpty()) {
        lines.push_back(gap(4));
        //% "ICE: %1"
        lines.push_back(centred(kv::tr("preview_tax_id_line").arg(s.merchantTaxId)));
    }
    lines.push_back(rule());
    //% "Order:"
    if (s.showOrderNumber)
        lines.push_back(row(kv::tr("preview_order_label"), QStringLiteral("#PREVIEW-001")));
    //% "Date:"
    if (s.showDateTime) lines.push_back(row(kv::tr("preview_date_label"), previewDateText(order.createdAt)));
    // Closes the order block only when it has at least one row. With both switches off, the rule
    // above would be followed directly by a second one.
    if (s.showOrderNumber || s.showDateTime) lines.push_back(rule());
    lines.push_back(Line{.kind = Kind::columnHeads, .muted = true});
    lines.push_back(rule());
    for (const OrderItem& item : order.items) {
        // The line total comes from the shared sale helper instead of being multiplied out here,
        // so it follows that helper's rounding.
        lines.push_back(Line{.kind = Kind::item,
                             .text = item.productName,
                             .value = saleLineTotal(item),
                             .quantity = previewQuantityText(item.quantity),
                             .price = formatMoney(item.price)});
    }
    lines.push_back(rule());
    lines.push_back(row(kv::tr("subtotal"), money(order.subtotal)));
    // Both switches are needed. The amount is the order's own tax total, not worked out from the
    // rate in the label, which is written without decimals: 20.0 shows as "(20%)".
    if (s.taxEnabled && s.showTaxBreakdown) {
        lines.push_back(
            row(s.taxLabel + QStringLiteral(" (") + formatFixed(s.taxRate, 0) + QStringLiteral("%)"),
                money(order.taxTotal), true));
    }
    lines.push_back(gap(4));
    // The customer pays the sale's total whether or not the receipt shows its tax.
    lines.push_back(Line{.kind = Kind::total, .text = kv::tr("doc_total"), .value = money(order.total)});
    lines.push_back(gap(8));
    // The payment row is fixed to cash, whatever the order holds.
    lines.push_back(row(kv::tr("doc_payment"), kv::tr("payment_cash").toUpper()));
    lines.push_back(rule());
    if (!s.footerNote.isEmpty()) lines.push_back(Line{.kind = Kind::footer, .text = s.footerNote});
    // Rolls get no placeholder even with the switch on.
    if (s.showBarcode && !p.thermal)
        //% "QR / Barcode"
        lines.push_back(Line{.kind = Kind::barcode, .text = kv::tr("preview_barcode_placeholder")});
    return p;
}

}  // namespace kv
