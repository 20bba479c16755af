#include "route_kit.h"

namespace kv::fake {

// Staff who may sign in on the terminal: the shop's whole "users" collection in the envelope, with
// the PIN the terminal compares; a password's hash never leaves the server.
void installAuthRoutes(FakeBackOffice& server) {
    server.route("GET", "/api/terminal/users", [&server](const RecordedRequest&, const Args&) {
        Json users = Json::array();
        for (Json user : server.shop().collection("users")) {
            user.erase("password_hash");
            users.push_back(std::move(user));
        }
        return FakeReply::ok(users);
    });
}

}  // namespace kv::fake
