#include "fake_back_office.h"

namespace kv::fake {

void installCatalogRoutes(FakeBackOffice& server);

// Each area of the back office adds its routes here.
void installRoutes(FakeBackOffice& server) {
    installCatalogRoutes(server);
}

}  // namespace kv::fake
