#include "features/sales/presentation/quote_preview/quote_item_preview.h"

#include "features/sales/presentation/quote_editor/quote_item_draft.h"

namespace kv {

QuotePreviewFigures QuotePreviewFigures::of(const std::vector<QuoteItemPreview>& items) {
    QuotePreviewFigures figures;
    for (const auto& item : items) {
        const QuoteItemDraft line{
            .quantity = item.quantity, .unitPrice = item.unitPrice, .taxRate = item.taxRate};
        figures.lineBases.push_back(line.base());
        figures.subtotal += line.base();
        figures.tax += line.taxAmount();
    }
    figures.total = figures.subtotal + figures.tax;
    return figures;
}

}  // namespace kv
