// Staff: the list, the acting role on staff writes, and how deletes report errors.
#include "core/errors/exceptions.h"
#include "core/network/http_exception.h"
#include "features/catalog/data/remote/user_remote_data_source.h"
#include "remote_sources_fixture.h"

using namespace kv;
using namespace kv::fake;

namespace {

using StaffSourcesTest = test::RemoteSourcesTest;

}  // namespace

// Exercises the staff source against the fake back office, partly with its own answers and partly
// with scripted failures. Writes are checked from both ends, in the requests the server recorded
// and in the record it then holds. The delete tests separate a refusal, which becomes a plain
// error with a readable text, from a server that cannot be reached, which stays a network failure.
TEST_F(StaffSourcesTest, ListsComeBackAsTheServerSentThem) {
    UserRemoteDataSource users(client);

    const Json staff = test::await(users.fetchUsers());
    ASSERT_EQ(staff.size(), server.shop().collection("users").size());
    EXPECT_EQ(staff[0]["name"], "Youssef El Amrani");
}

// The role travels in the X-Actor-Role header and not in the body. Leaving the argument out and
// passing nullopt both send no header at all.
TEST_F(StaffSourcesTest, StaffWritesNameTheActingRoleOnlyWhenOneIsGiven) {
    UserRemoteDataSource users(client);
    const Json payload{
        {"name", "Sam"}, {"email", "sam@shop.example"}, {"role", "cashier"}, {"pin_code", "9876"}};

    const Json created = test::await(users.createUser(payload, QStringLiteral("branch_manager")));
    // The server assigns the id, so it is read from the reply and used for the updates and the
    // final lookup.
    const qint64 id = created["id"].get<qint64>();
    test::await(users.updateUser(id, Json{{"name", "Samir"}}, QStringLiteral("branch_owner")));
    test::await(users.createUser(Json{{"name", "Lina"}, {"email", "lina@shop.example"}, {"role", "waiter"}}));
    test::await(users.updateUser(id, Json{{"name", "Sami"}}, std::nullopt));

    const auto& r = server.requests();
    // The requests are read by position in the order sent, so a call added above shifts these
    // indexes.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].method, "POST");
    EXPECT_EQ(r[0].path, "/api/v1/users");
    EXPECT_EQ(r[0].json(), payload);
    EXPECT_EQ(r[0].header("X-Actor-Role"), "branch_manager");
    EXPECT_EQ(r[1].method, "PUT");
    EXPECT_EQ(r[1].path, "/api/v1/users/" + QString::number(id));
    EXPECT_EQ(r[1].header("X-Actor-Role"), "branch_owner");
    EXPECT_FALSE(r[2].hasHeader("X-Actor-Role"));
    EXPECT_FALSE(r[3].hasHeader("X-Actor-Role"));
    // The name went from Sam to Samir to Sami, so this shows that the update without a role was
    // stored too.
    EXPECT_EQ(server.shop().find("users", id)->value("name", ""), "Sami");
}

TEST_F(StaffSourcesTest, ARefusedUserDeleteIsAPlainErrorWithTheServersWords) {
    UserRemoteDataSource users(client);

    // The back office's own 404 carries a message.
    auto error = errorOf(users.deleteUser(999));
    EXPECT_TRUE(is<Exception>(error));
    EXPECT_EQ(textOf(error), "Exception: User not found.");

    // Without a body the client's own message is used.
    server.scriptOnce("DELETE", "/api/v1/users/3", FakeReply{.status = 404, .body = {}});
    error = errorOf(users.deleteUser(3));
    EXPECT_TRUE(is<Exception>(error));
    EXPECT_EQ(textOf(error), "Exception: The server replied with status 404.");

    server.scriptOnce("DELETE", "/api/v1/users/3", FakeReply::error(403, "You may not delete the owner."));
    // The friendly form leaves out the "Exception: " prefix that the plain text carries.
    EXPECT_EQ(friendlyErrorMessage(errorOf(users.deleteUser(3))), "You may not delete the owner.");
}

TEST_F(StaffSourcesTest, AUserDeleteThatCannotReachTheServerStaysANetworkFailure) {
    UserRemoteDataSource users(client);

    // Set with script rather than scriptOnce, so the connection is dropped however often the
    // client tries.
    server.script("DELETE", "/api/v1/users/2", FakeReply::dropped());
    EXPECT_TRUE(isNetworkException(errorOf(users.deleteUser(2))));

    // A time-out too, though its message does not read like a connection error.
    client = std::make_shared<HttpClient>(HttpClientOptions{server.baseUrl(), 300, 300});
    // A new source is needed because the first one was built with the fixture's patient client.
    // With 300 ms limits the hung reply ends the call quickly.
    UserRemoteDataSource slowUsers(client);
    server.scriptOnce("DELETE", "/api/v1/users/4", FakeReply::hung());
    const auto error = errorOf(slowUsers.deleteUser(4));
    EXPECT_TRUE(isNetworkException(error)) << textOf(error).toStdString();
}
