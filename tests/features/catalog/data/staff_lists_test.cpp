// Staff: the server's list kept in "users_list", changed offline and queued when the server cannot be
// reached.
#include "platform/private_file.h"
#include "pos_repository_fixture.h"

using namespace kv;
using namespace kv::fake;
using namespace std::chrono_literals;

namespace {

using StaffListsTest = test::PosRepositoryTest;

TEST_F(StaffListsTest, AFetchKeepsTheListForOfflineUse) {
    // Offline with nothing kept: the network error.
    const auto error = errorOf(offline->fetchUsers());
    EXPECT_TRUE(isNetworkException(error));

    const auto users = test::await(online->fetchUsers());
    ASSERT_EQ(users.size(), server.shop().collection("users").size());
    EXPECT_EQ(listFile(PosRepositoryImpl::usersListName()).size(), users.size());
    EXPECT_EQ(test::await(offline->fetchUsers()), users);

    // A kept file that is not a list of objects is no list either.
    LocalJsonCache::write(PosRepositoryImpl::usersListName(), Json{{"id", 1}});
    EXPECT_TRUE(isNetworkException(errorOf(offline->fetchUsers())));
}

// A fetch replaces the list with the server's, but an item made offline whose create still waits in
// the queue stays listed (the server does not have it yet, and it can still be edited or withdrawn);
// once its create has been sent, the next fetch lists the server's record alone.
TEST_F(StaffListsTest, AFetchReplacesTheListButKeepsItemsWhoseCreateWaits) {
    EXPECT_TRUE(is<OfflineQueuedException>(errorOf(
        offline->createUser(Json{{"name", "Temp"}, {"email", "t@shop.example"}, {"role", "cashier"}}))));
    const std::size_t onServer = server.shop().collection("users").size();
    const auto listed = test::await(online->fetchUsers());
    ASSERT_EQ(listed.size(), onServer + 1);
    EXPECT_EQ(listed.back()["name"], "Temp");
    EXPECT_EQ(listed.back()["_offline_pending"], true);
    EXPECT_EQ(listFile(PosRepositoryImpl::usersListName()).size(), onServer + 1);

    EXPECT_EQ(replay(), 1);
    test::await(online->fetchUsers());
    const Json kept = listFile(PosRepositoryImpl::usersListName());
    EXPECT_EQ(kept.size(), onServer + 1);
    for (const auto& item : kept) EXPECT_GT(item["id"].get<std::int64_t>(), 0);
}

// No password or PIN ever reaches a plain file: not the list, not the queue file.
TEST_F(StaffListsTest, PasswordsAndPinsStayOutOfPlainFiles) {
    test::await(online->fetchUsers());  // the server's records carry "pin_code"
    test::await(online->createUser(Json{{"name", "Omar"},
                                        {"email", "omar@shop.example"},
                                        {"role", "cashier"},
                                        {"password", "online-pass"},
                                        {"pin_code", "8080"}},
                                   QString("branch_owner")));
    EXPECT_TRUE(is<OfflineQueuedException>(errorOf(offline->createUser(Json{{"name", "Lina"},
                                                                            {"email", "lina@shop.example"},
                                                                            {"role", "cashier"},
                                                                            {"password", "offline-pass"},
                                                                            {"pin_code", "7070"}}))));
    test::await(offline->updateUser(2, Json{{"name", "Salma"}, {"pin_code", "6060"}}));

    for (const auto& item : listFile(PosRepositoryImpl::usersListName())) {
        EXPECT_FALSE(item.contains("password")) << item.dump();
        EXPECT_FALSE(item.contains("pin_code")) << item.dump();
    }
    const QByteArray queueText = fileText(OfflineQueueService::listName());
    for (const char* secret : {"offline-pass", "7070", "6060"})
        EXPECT_FALSE(queueText.contains(secret)) << secret;
    ASSERT_EQ(queue->length(), 2u);
    EXPECT_EQ(queue->queue()[0].payload,
              (Json{{"name", "Lina"}, {"email", "lina@shop.example"}, {"role", "cashier"}}));
    EXPECT_EQ(queue->queue()[1].payload, (Json{{"name", "Salma"}}));
    EXPECT_TRUE(secrets->entries.contains("offline_write_secrets"));
}

TEST_F(StaffListsTest, AnOfflineCreateAddsAPendingItemAndQueuesThePayloadAlone) {
    test::await(online->fetchUsers());
    const Json box{{"name", "Box"}, {"email", "box@shop.example"}, {"role", "cashier"}};
    const auto error = errorOf(offline->createUser(box));
    EXPECT_TRUE(is<OfflineQueuedException>(error));

    const Json item = listFile(PosRepositoryImpl::usersListName()).back();
    EXPECT_EQ(item["name"], "Box");
    EXPECT_EQ(item["email"], "box@shop.example");
    EXPECT_EQ(item["id"], -clock->now().toMSecsSinceEpoch());
    EXPECT_EQ(item["_offline_pending"], true);
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0].entity, "user");
    EXPECT_EQ(queue->queue()[0].payload, box);

    // A second one in the same millisecond gets an id of its own.
    EXPECT_TRUE(is<OfflineQueuedException>(errorOf(
        offline->createUser(Json{{"name", "Bag"}, {"email", "bag@shop.example"}, {"role", "cashier"}}))));
    EXPECT_EQ(listFile(PosRepositoryImpl::usersListName()).back()["id"], item["id"].get<std::int64_t>() - 1);
}

TEST_F(StaffListsTest, AnOfflineUpdateChangesTheItemAndGivesTheRecordAsItWillBe) {
    test::await(online->fetchUsers());
    const Json result =
        test::await(offline->updateUser(7 - 1, Json{{"name", "Sam"}}, QString("branch_owner")));
    EXPECT_EQ(result.dump(), R"({"id":6,"name":"Sam","_offline_pending":true})");
    Json item;
    for (const auto& i : listFile(PosRepositoryImpl::usersListName()))
        if (i["id"] == 6) item = i;
    EXPECT_EQ(item["name"], "Sam");
    EXPECT_FALSE(item.contains("_offline_pending"));
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0].remoteId, 6);
}

TEST_F(StaffListsTest, OnlineWritesFollowTheServer) {
    test::await(online->fetchUsers());
    clock->advance(1ms);
    const Json created = test::await(
        online->createUser(Json{{"name", "Crate"}, {"email", "crate@shop.example"}, {"role", "cashier"}},
                           QString("branch_owner")));
    EXPECT_EQ(listFile(PosRepositoryImpl::usersListName()).back(), created);

    const Json updated = test::await(online->updateUser(2, Json{{"name", "Karim"}}, QString("branch_owner")));
    EXPECT_EQ(updated["name"], "Karim");
    const Json afterUpdate = listFile(PosRepositoryImpl::usersListName());
    Json kept;
    for (const auto& item : afterUpdate)
        if (item["id"] == 2) kept = item;
    EXPECT_EQ(kept, updated);

    // An id the list does not hold: the record comes back, and the list gains it as the server keeps it.
    server.shop().collection("users").push_back(
        Json{{"id", 40}, {"name", "Hidden"}, {"email", "hidden@shop.example"}, {"role", "cashier"}});
    const Json hidden = test::await(online->updateUser(40, Json{{"name", "Shown"}}, QString("branch_owner")));
    EXPECT_EQ(hidden["name"], "Shown");
    Json expected = afterUpdate;
    expected.push_back(hidden);
    EXPECT_EQ(listFile(PosRepositoryImpl::usersListName()), expected);

    test::await(online->deleteUser(2));
    for (const auto& item : listFile(PosRepositoryImpl::usersListName())) EXPECT_NE(item["id"], 2);
    EXPECT_EQ(queue->length(), 0u);
}

TEST_F(StaffListsTest, RefusalsLeaveTheListAndTheQueueAlone) {
    test::await(online->fetchUsers());
    const Json before = listFile(PosRepositoryImpl::usersListName());
    server.scriptOnce("DELETE", "/api/v1/users/3", FakeReply::error(409, "The user has open shifts."));
    EXPECT_EQ(textOf(errorOf(online->deleteUser(3))), "The user has open shifts.");

    server.scriptOnce(
        "POST", "/api/v1/users",
        FakeReply::json(Json{{"errors", {{"email", {"The email has already been taken."}}}}}, 422));
    EXPECT_TRUE(is<UserValidationException>(errorOf(
        online->createUser(Json{{"name", "Dup"}, {"email", "dup@shop.example"}, {"role", "cashier"}}))));
    EXPECT_EQ(listFile(PosRepositoryImpl::usersListName()), before);
    EXPECT_EQ(queue->length(), 0u);
}

TEST_F(StaffListsTest, AnOfflineDeleteRemovesTheItemAndIsQueued) {
    test::await(online->fetchUsers());
    test::await(offline->deleteUser(4));
    for (const auto& item : listFile(PosRepositoryImpl::usersListName())) EXPECT_NE(item["id"], 4);
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0].operation, "delete");
    EXPECT_EQ(queue->queue()[0].remoteId, 4);
    EXPECT_EQ(queue->queue()[0].payload, Json::object());
}

}  // namespace

// A full disk: the queue file cannot take a change made offline, so the change fails and shows
// nowhere; a list copy that cannot be written only stays as it was.
TEST_F(StaffListsTest, AnOfflineChangeTheQueueCannotKeepFailsAndShowsNowhere) {
    test::await(online->fetchUsers());
    const Json before = listFile(PosRepositoryImpl::usersListName());
    const QString queueFile = LocalJsonCache::file(OfflineQueueService::listName());
    ASSERT_TRUE(QDir().mkpath(queueFile));  // where the queue file would go: no file can take its place

    EXPECT_TRUE(is<FileWriteError>(errorOf(offline->updateUser(2, Json{{"name", "Crate"}}))));
    EXPECT_TRUE(is<FileWriteError>(errorOf(offline->deleteUser(3))));
    EXPECT_TRUE(is<FileWriteError>(errorOf(
        offline->createUser(Json{{"name", "Box"}, {"email", "box@shop.example"}, {"role", "cashier"}}))));

    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(listFile(PosRepositoryImpl::usersListName()), before);

    // The server took a write, and the list copy cannot follow: the write still counts.
    ASSERT_TRUE(QDir(queueFile).removeRecursively());
    const QString listPath = LocalJsonCache::file(PosRepositoryImpl::usersListName());
    ASSERT_TRUE(QFile::rename(listPath, listPath + ".kept"));
    ASSERT_TRUE(QDir().mkpath(listPath));
    const Json made = test::await(
        online->createUser(Json{{"name", "Pallet"}, {"email", "pallet@shop.example"}, {"role", "cashier"}},
                           QString("branch_owner")));
    EXPECT_EQ(made["name"], "Pallet");
}
