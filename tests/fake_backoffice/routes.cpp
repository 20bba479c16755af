/*
 * Gathers the route installers of all areas behind one call, installRoutes, which passes the same
 * server to each of them in turn.
 */
#include "fake_back_office.h"

namespace kv::fake {

// These declarations stand in for headers, so each definition must keep this exact signature, in
// this namespace and outside any anonymous one, or the program will not link. A new area needs
// both a declaration here and a call in installRoutes.
void installAuthRoutes(FakeBackOffice& server);           // routes_auth.cpp
void installShiftRoutes(FakeBackOffice& server);          // routes_shifts.cpp
void installCatalogRoutes(FakeBackOffice& server);        // routes_catalog.cpp
void installUnitRoutes(FakeBackOffice& server);           // routes_units.cpp
void installUserRoutes(FakeBackOffice& server);           // routes_users.cpp
void installQuoteRoutes(FakeBackOffice& server);          // routes_quotes.cpp
void installInvoiceRoutes(FakeBackOffice& server);        // routes_invoices.cpp
void installPurchaseOrderRoutes(FakeBackOffice& server);  // routes_purchase_orders.cpp
void installSupplierRoutes(FakeBackOffice& server);       // routes_suppliers.cpp
void installSyncRoutes(FakeBackOffice& server);           // routes_sync.cpp

// Each area of the back office adds its routes here.
void installRoutes(FakeBackOffice& server) {
    installAuthRoutes(server);
    installShiftRoutes(server);
    installCatalogRoutes(server);
    installUnitRoutes(server);
    installUserRoutes(server);
    installQuoteRoutes(server);
    installInvoiceRoutes(server);
    installPurchaseOrderRoutes(server);
    installSupplierRoutes(server);
    installSyncRoutes(server);
}

}  // namespace kv::fake
