#include "features/sales/presentation/quote_preview/quote_item_preview.h"

#include "features/sales/domain/entities/document_line.h"

namespace kv {

QuotePreviewFigures QuotePreviewFigures::of(const std::vector<QuoteItemPreview>& items) {
    QuotePreviewFigures figures;
    DocumentSums sums;
    for (const auto& item : items) {
        // The lines of a cart carry no discount; the quote is made with "amount" 0 on each.
        const DocumentLineSums line =
            DocumentLineSums::of(item.quantity, item.unitPrice, QStringLiteral("amount"), 0, item.taxRate);
        figures.lineBases.push_back(line.base);
        sums.add(line, true);
    }
    figures.subtotal = sums.subtotal;
    figures.tax = sums.tax;
    figures.total = sums.total;
    return figures;
}

}  // namespace kv
