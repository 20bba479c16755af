/*
 * Connects the quote editor to the terminal's database, catalogue, printing and receipt settings
 * by filling a set of callbacks. Apart from the application settings, taken once when the set is
 * built, each callback that needs a service asks the service locator when it is called. The
 * merchant lines are read from and written back to the same stored receipt settings that the A4
 * text is built from.
 */
#include "app/shell/quote_editor_wiring.h"

#include <qcoro/qcorofuture.h>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/database/pos_database.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "features/documents/domain/document_context.h"
#include "features/documents/domain/text/document_texts.h"
#include "features/documents/presentation/print_preview_dialog.h"
#include "platform/secure_store.h"

namespace kv {

QuoteEditorServices standardQuoteEditorServices() {
    QuoteEditorServices services;
    services.settings = sl().get<AppSettings>();
    // Read on a connection of its own off the window's thread: a shop's customers grow with the years.
    services.customers = []() -> QCoro::Task<std::vector<Customer>> {
        // Fetched before the worker starts and captured by value, so the worker shares ownership
        // of the database while it reads.
        auto database = sl().get<PosDatabase>();
        auto reading = QtConcurrent::run([database] {
            // Opened inside the worker and held by a unique_ptr, so the connection is closed on
            // that thread when the reading ends, also when it throws.
            const std::unique_ptr<db::SqliteConnection> connection = database->openWorkerConnection();
            std::vector<Customer> customers;
            for (const auto& row : db::CustomersTable(*connection).select())
                customers.push_back(CustomerRepositoryImpl::toDomain(row));
            return customers;
        });
        co_return co_await reading;
    };
    services.products = [](QuoteProductQuery query, std::function<void(const QuoteProductPage&)> onPage) {
        ProductQuery asked;
        // An empty search leaves searchText unset, so the query carries no text filter.
        if (!query.search.isEmpty()) asked.searchText = query.search;
        asked.offset = query.offset;
        asked.limit = query.limit;
        return sl().get<PosRepository>()->watchProducts(asked, [onPage = std::move(onPage)](
                                                                   const ProductPage& page) {
            onPage(QuoteProductPage{.products = page.products, .total = page.total, .pending = page.pending});
        });
    };
    services.print = [](QWidget* host, const Quote& quote) {
        PrintPreviewDialog::present(host, QuotePrint{quote});
    };
    services.a4Text = [](const Quote& quote) {
        ReceiptSettings settings = ReceiptSettingsStorage(sl().get<SecureStore>()).load();
        // Changes this local copy alone: the quote's text is laid out for A4 while the stored
        // format stays as the user chose it.
        settings.format = ReceiptFormat::a4;
        return buildQuoteText(DocumentContext(settings, sl().get<AppSettings>()->locale()), quote);
    };
    services.loadPrintHeader = [] {
        const ReceiptSettings settings = ReceiptSettingsStorage(sl().get<SecureStore>()).load();
        return QuotePrintHeader{.merchantName = settings.merchantName,
                                .merchantAddress = settings.merchantAddress,
                                .merchantPhone = settings.merchantPhone,
                                .format = receiptFormatName(settings.format)};
    };
    services.savePrintHeader = [](const QuotePrintHeader& header) {
        const ReceiptSettingsStorage storage(sl().get<SecureStore>());
        // Loaded first because save writes the whole settings: the fields the header does not
        // carry keep their stored values.
        ReceiptSettings settings = storage.load();
        settings.merchantName = header.merchantName;
        settings.merchantAddress = header.merchantAddress;
        settings.merchantPhone = header.merchantPhone;
        // The format travels as a name, the counterpart of receiptFormatName in loadPrintHeader.
        settings.format = receiptFormatFromName(header.format);
        storage.save(settings);
    };
    return services;
}

void registerQuoteEditorServices() {
    // Lazy: the set of callbacks is built when it is first asked for, not here.
    sl().registerLazySingleton<QuoteEditorServices>(
        [] { return std::make_shared<QuoteEditorServices>(standardQuoteEditorServices()); });
}

}  // namespace kv
