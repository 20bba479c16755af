#include "fake_back_office.h"

namespace kv::fake {

void installAuthRoutes(FakeBackOffice& server);     // routes_auth.cpp
void installShiftRoutes(FakeBackOffice& server);    // routes_shifts.cpp
void installCatalogRoutes(FakeBackOffice& server);  // routes_catalog.cpp
void installSyncRoutes(FakeBackOffice& server);     // routes_sync.cpp

// Each area of the back office adds its routes here.
void installRoutes(FakeBackOffice& server) {
    installAuthRoutes(server);
    installShiftRoutes(server);
    installCatalogRoutes(server);
    installSyncRoutes(server);
}

}  // namespace kv::fake
