#pragma once

namespace kv {

class RegistryTable;

// The sales feature (quotes and invoices): rows 22, 29, 31 and 36 (QuoteRepository, QuoteBloc,
// InvoiceRepository, InvoiceBloc) and the routes of their writes in the offline queue.
void registerSales(RegistryTable& table);

}  // namespace kv
