#pragma once

#include "features/sales/presentation/quote_editor/quote_editor_services.h"

namespace kv {

// The quote editor's view of the terminal: the local customers, the catalogue's paged products,
// the print preview and the A4 text of printed quotes, the merchant lines of the receipt settings.
QuoteEditorServices standardQuoteEditorServices();

// Makes them what QuoteEditorServices::fromServiceLocator gives.
void registerQuoteEditorServices();

}  // namespace kv
