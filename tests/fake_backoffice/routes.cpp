#include "fake_back_office.h"

namespace kv::fake {

void installAuthRoutes(FakeBackOffice& server);

// Each area of the back office adds its routes here.
void installRoutes(FakeBackOffice& server) {
    installAuthRoutes(server);
}

}  // namespace kv::fake
