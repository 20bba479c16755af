#include "fake_back_office.h"

namespace kv::fake {

void installAuthRoutes(FakeBackOffice& server);
void installShiftRoutes(FakeBackOffice& server);  // routes_shifts.cpp
void installSyncRoutes(FakeBackOffice& server);   // routes_sync.cpp

// Each area of the back office adds its routes here.
void installRoutes(FakeBackOffice& server) {
    installAuthRoutes(server);
    installShiftRoutes(server);
    installSyncRoutes(server);
}

}  // namespace kv::fake
