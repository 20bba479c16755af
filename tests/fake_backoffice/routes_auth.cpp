#include "fake_back_office.h"

namespace kv::fake {

// Staff who may sign in on the terminal: the shop's whole "users" collection in the envelope.
void installAuthRoutes(FakeBackOffice& server) {
    server.route("GET", "/api/terminal/users",
                 [&server](const RecordedRequest&, const FakeBackOffice::Args&) {
                     return FakeReply::ok(server.shop().collection("users"));
                 });
}

}  // namespace kv::fake
