/*
 * Enters the sales repositories, their blocs and the offline queue's routes in the registry table,
 * as functions that look up what they need when they run, not while the table is being filled.
 */
#include "features/sales/sales_module.h"

#include "core/di/registry_table.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "features/sales/data/sales_queue_routes.h"
#include "features/sales/data/sales_repositories.h"
#include "features/sales/presentation/bloc/invoice_bloc.h"
#include "features/sales/presentation/bloc/quote_bloc.h"

namespace kv {
namespace {

// Called inside the repository lambdas, so the client and the queue must be registered by the time
// a repository is first built. The clock and copy are left empty.
CollectionCore::Collaborators collaborators() {
    return {
        .client = sl().get<HttpClient>(), .queue = sl().get<OfflineQueueService>(), .clock = {}, .copy = {}};
}

}  // namespace

void registerSales(RegistryTable& t) {
    t.lazy<QuoteRepository>(22, [] { return std::make_shared<QuoteRepositoryImpl>(collaborators()); });
    t.factory<QuoteBloc>(29, [] { return std::make_shared<QuoteBloc>(sl().get<QuoteRepository>()); });
    t.lazy<InvoiceRepository>(31, [] { return std::make_shared<InvoiceRepositoryImpl>(collaborators()); });
    t.factory<InvoiceBloc>(36, [] { return std::make_shared<InvoiceBloc>(sl().get<InvoiceRepository>()); });
    // Resolves the queue service at once and dereferences it, so this belongs to the wiring step
    // and not among the rows above.
    t.add(RegistryTable::kWiring,
          [](ServiceLocator& s) { addSalesQueueRoutes(*s.get<OfflineQueueService>()); });
}

}  // namespace kv
