/*
 * Opens the quote editor with the services and quote machine it needs, taking what the caller left
 * out from the service locator or from the widgets above the parent.
 */
#include "features/sales/presentation/quote_editor/open_quote_editor.h"

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/ui/provider_scope.h"
#include "features/sales/presentation/bloc/quote_bloc.h"
#include "features/sales/presentation/quote_editor/quote_create_dialog.h"

namespace kv {

QuoteEditorServices QuoteEditorServices::fromServiceLocator() {
    QuoteEditorServices services;
    if (sl().isRegistered<QuoteEditorServices>()) services = *sl().get<QuoteEditorServices>();
    // Settings that came with the registered services win; the application's own only fill a gap.
    if (!services.settings && sl().isRegistered<AppSettings>()) services.settings = sl().get<AppSettings>();
    return services;
}

QuoteCreateDialog* openQuoteEditor(QWidget* parent, QuoteEditorMode mode, std::optional<Quote> quote,
                                   std::shared_ptr<QuoteBloc> quotes, std::function<void(bool)> done,
                                   QuoteEditorServices services) {
    if (!quotes) quotes = ui::lookup<QuoteBloc>(parent);
    // Without a quote the dialog takes itself for a create, so one passed by mistake is dropped.
    if (mode == QuoteEditorMode::create) quote.reset();
    return openQuoteEditorDialog(parent, std::move(quote), mode == QuoteEditorMode::view, std::move(quotes),
                                 std::move(services), std::move(done));
}

}  // namespace kv
