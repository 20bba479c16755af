#include "fake_back_office.h"

namespace kv::fake {

void installSyncRoutes(FakeBackOffice& server);

// Each area of the back office adds its routes here.
void installRoutes(FakeBackOffice& server) {
    installSyncRoutes(server);
}

}  // namespace kv::fake
