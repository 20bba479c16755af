#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "features/sales/domain/entities/quote.h"
#include "features/sales/presentation/quote_editor/quote_editor_services.h"

class QWidget;

namespace kv {

class QuoteBloc;
class QuoteCreateDialog;

enum class QuoteEditorMode { create, edit, view };

// Opens the quote editor over `parent`'s window: a new quote (create; `quote` is ignored), or the
// given quote to edit or to look at. The editor saves through `quotes` (when none is given, the
// quote machine provided above `parent`). `done` is told once the editor has closed: true when the
// quote was created or updated, or kept offline to be sent later (the list then needs a reload);
// false for every other way out. A view's "Edit Quote" hands `done` on to the edit it opens.
QuoteCreateDialog* openQuoteEditor(QWidget* parent, QuoteEditorMode mode, std::optional<Quote> quote,
                                   std::shared_ptr<QuoteBloc> quotes = nullptr,
                                   std::function<void(bool saved)> done = {},
                                   QuoteEditorServices services = QuoteEditorServices::fromServiceLocator());

}  // namespace kv
