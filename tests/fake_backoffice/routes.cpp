#include "fake_back_office.h"

namespace kv::fake {

// Each area of the back office adds its routes here.
void installRoutes(FakeBackOffice& server) {
    (void)server;
}

}  // namespace kv::fake
