// The staff accounts: "/api/v1/users", served from the DemoShop's "users" (the same records as the
// terminal's sign-in list, "/api/terminal/users").
//
// A write may name the acting user's role in "X-Actor-Role": a branch manager may create and edit
// only cashiers and waiters and may not touch an owner; cashiers and waiters may not manage staff.
// Nobody makes an owner here. A password is kept only as its hash ("password_hash") and never sent
// back; the PIN goes only to the terminal's sign-in list, which compares it, and these replies say
// only whether there is one ("has_pin").
#include <sodium.h>

#include <stdexcept>

#include "collection_routes.h"

namespace kv::fake {
namespace {

using Null = Rules::Null;

const std::vector<std::string> kRoles{"cashier", "waiter", "branch_manager", "branch_admin", "branch_owner"};

bool isPin(const Json& value) {
    if (!value.is_string()) return false;
    const auto pin = value.get<std::string>();
    return pin.size() == 4 && pin.find_first_not_of("0123456789") == std::string::npos;
}

Json checkUser(const Json& fields, const Json* record) {
    Rules rules(fields);
    if (!record) rules.required("name").required("email").required("role");
    rules.text("name", Null::refused).text("email", Null::refused).oneOf("role", kRoles);
    rules.text("password", Null::refused).text("pin_code");
    if (rules.given("name") && !rules.failed("name")) rules.required("name");
    if (rules.given("email") && !rules.failed("email")) {
        rules.check("email", fields["email"].get<std::string>().find('@') != std::string::npos,
                    "The email must be a valid email address.");
    }
    if (rules.given("password") && !rules.failed("password")) rules.required("password");
    if (rules.given("pin_code") && !rules.failed("pin_code")) {
        rules.check("pin_code", isPin(fields["pin_code"]), "The pin code must be 4 digits.");
    }
    return rules.errors();
}

std::optional<FakeReply> allowUser(const RecordedRequest& request, const Json& fields, const Json* record) {
    const std::string wanted =
        fields.value("role", Json()).is_string() ? fields["role"].get<std::string>() : "";
    const std::string current = record ? record->value("role", std::string()) : "";
    if (wanted == "branch_owner" && current != "branch_owner") {
        return refused(403, "A branch owner cannot be made here.");
    }
    if (!request.hasHeader("X-Actor-Role")) return std::nullopt;
    const QByteArray actor = request.header("X-Actor-Role");
    if (actor == "branch_owner" || actor == "branch_admin") return std::nullopt;
    if (actor != "branch_manager") return refused(403, "This role may not manage staff accounts.");
    if (current == "branch_owner") return refused(403, "A branch manager cannot change a branch owner.");
    if (!wanted.empty() && wanted != current && wanted != "cashier" && wanted != "waiter") {
        return refused(403, "A branch manager may only create cashiers and waiters.");
    }
    return std::nullopt;
}

// The password becomes its hash (Argon2id, with its salt and settings in the text). The cost is a
// test double's: 4 MiB and two passes keep a staff write quick on a busy test machine, where a
// real server would spend more.
constexpr unsigned long long kHashPasses = 2;
constexpr std::size_t kHashMemory = 4u << 20;

void hashPassword(Json& fields) {
    if (!fields.contains("password")) return;
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    const std::string password = fields["password"].get<std::string>();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), kHashPasses, kHashMemory) != 0) {
        throw std::runtime_error("the password could not be hashed");
    }
    fields.erase("password");
    fields["password_hash"] = hash;
}

Json presentUser(const Json& record) {
    Json shown = record;
    shown.erase("password_hash");
    shown.erase("pin_code");
    shown["has_pin"] = isPin(record.value("pin_code", Json()));
    return shown;
}

}  // namespace

void installUserRoutes(FakeBackOffice& server) {
    installCollectionRoutes(server,
                            {.path = "/api/v1/users",
                             .collection = "users",
                             .label = "User",
                             .serverKeys = {"id", "created_at", "updated_at", "password_hash", "has_pin"},
                             .check = checkUser,
                             .allow = allowUser,
                             .prepare = hashPassword,
                             .present = presentUser});
}

}  // namespace kv::fake
