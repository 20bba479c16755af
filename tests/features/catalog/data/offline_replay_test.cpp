// A write made while the server cannot be reached is queued and, replayed, reaches the back office
// as the same request the live call sends.
#include <nlohmann/json.hpp>

#include <functional>

#include "pos_repository_fixture.h"

using namespace kv;
using namespace kv::fake;

namespace {

// A request in a form that does not depend on multipart boundaries or on the order of JSON keys.
std::string canonical(const RecordedRequest& r) {
    std::string out = (r.method + " " + r.path).toStdString();
    // Parts stay in the order they were sent, so a replay that reorders form fields counts as a
    // different request.
    const auto parts = r.multipartParts();
    if (!parts.empty()) {
        for (const auto& p : parts) {
            out += "\n" + p.name.toStdString() +
                   (p.fileName.isEmpty() ? "" : " file " + p.fileName.toStdString()) + " = " +
                   p.data.toStdString();
        }
    } else if (!r.body.isEmpty()) {
        // nlohmann::json sorts object keys, so {"b":1,"a":2} and {"a":2,"b":1} both become
        // {"a":2,"b":1}.
        out += "\n" + nlohmann::json::parse(r.body.toStdString()).dump();
    }
    return out;
}

// One repository write with a label. The repository is a parameter so that the same call can be
// made through the offline and then the online one.
struct WriteCase {
    const char* name;
    std::function<void(PosRepositoryImpl&)> write;
};

class OfflineReplayTest : public test::PosRepositoryTest {
protected:
    QString picture() {
        const QString path = QDir(home.path()).filePath("tea.png");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The QFile destructor closes and flushes the file on return, before an upload reads it.
        f.write("\x89PNG\r\n\x1a\n-picture-bytes");
        return path;
    }

    // Runs a write and swallows its error: an offline create ends with OfflineQueuedException, and
    // a live delete after the replayed one finds the record gone.
    template <class T>
    static void run(QCoro::Task<T>&& task) {
        try {
            test::await(std::move(task));
        } catch (...) {
        }
    }
};

TEST_F(OfflineReplayTest, EveryQueuedWriteReplaysAsTheLiveRequest) {
    const QString image = picture();
    const Json product{{"name", {{"en", "Mint tea"}, {"fr", "Thé à la menthe"}}},
                       {"sku", "TEA-9"},
                       {"barcode", nullptr},
                       {"category_id", 1},
                       {"price", 12.5},
                       {"tax_rate", 20},
                       {"is_weighed", false},
                       {"is_active", true}};
    const Json user{{"name", "Sam"},
                    {"email", "sam@shop.example"},
                    {"role", "cashier"},
                    {"password", "s3cret-pass"},
                    {"pin_code", "4821"}};
    // Within each kind of record, the updates and deletes use different ids, so a delete in one
    // case cannot take away the record another case updates. The lambdas capture locals by
    // reference, which works because run() waits for the task before it returns.
    const std::vector<WriteCase> cases = {
        {"product create", [&](PosRepositoryImpl& r) { run(r.createProduct(product)); }},
        {"product create with picture", [&](PosRepositoryImpl& r) { run(r.createProduct(product, image)); }},
        {"product update",
         [&](PosRepositoryImpl& r) {
             run(r.updateProduct(101, Json{{"price", 7.25}}));
         }},
        {"product update with picture",
         [&](PosRepositoryImpl& r) {
             run(r.updateProduct(102, Json{{"name", {{"en", "Spuds"}}}}, image));
         }},
        {"product delete", [&](PosRepositoryImpl& r) { run(r.deleteProduct(103)); }},
        {"category create",
         [&](PosRepositoryImpl& r) {
             run(r.createCategory(
                 Json{{"name", {{"en", "Teas"}}}, {"parent_id", nullptr}, {"is_active", true}}));
         }},
        {"category create with picture",
         [&](PosRepositoryImpl& r) {
             run(r.createCategory(Json{{"name", {{"en", "Herbs"}}}}, image));
         }},
        {"category update",
         [&](PosRepositoryImpl& r) {
             run(r.updateCategory(1, Json{{"parent_id", nullptr}}));
         }},
        {"category delete", [&](PosRepositoryImpl& r) { run(r.deleteCategory(2)); }},
        {"user create", [&](PosRepositoryImpl& r) { run(r.createUser(user, QString("branch_owner"))); }},
        {"user update",
         [&](PosRepositoryImpl& r) {
             run(r.updateUser(2, Json{{"name", "Nadia B."}, {"pin_code", "9090"}}, QString("branch_owner")));
         }},
        {"user delete", [&](PosRepositoryImpl& r) { run(r.deleteUser(3)); }},
    };

    // Each round queues the write offline, replays it, then makes the same call live and compares
    // the two recorded requests. A failed ASSERT ends the whole test, since the next round counts
    // on an empty queue.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        c.write(*offline);
        ASSERT_EQ(queue->length(), 1u);
        EXPECT_TRUE(server.requests().empty());
        // The list file on disk must not hold the password or the new PIN in plain text. The check
        // runs in every round, though only the user cases carry these values.
        EXPECT_FALSE(fileText(OfflineQueueService::listName()).contains("s3cret-pass"));
        EXPECT_FALSE(fileText(OfflineQueueService::listName()).contains("9090"));

        // The queue sends through the live client whichever repository filled it, so the replay
        // reaches the fake server.
        EXPECT_EQ(replay(), 1);
        ASSERT_EQ(server.requests().size(), 1u);
        // This has to be a copy, because the recorded requests are cleared before the live call is
        // made.
        const RecordedRequest replayed = server.requests()[0];
        // canonical() leaves headers out, so this one is checked separately. It matters for the
        // user create and update, which pass "branch_owner" to the repository.
        EXPECT_FALSE(replayed.hasHeader("X-Actor-Role"));

        server.clearRequests();
        c.write(*online);
        // The request is recorded even when the live call fails, as a delete does once its replay
        // has removed the record.
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(canonical(replayed), canonical(server.requests()[0]));
        EXPECT_EQ(queue->length(), 0u);
    }
    EXPECT_FALSE(secrets->entries.contains("offline_write_secrets")) << "nothing secret is left behind";
}

// A write made offline for an item that was itself made offline changes the queued create: the
// server never hears of the temporary id.
TEST_F(OfflineReplayTest, EditsAndDeletesOfAnItemMadeOfflineAmendOrCancelItsCreate) {
    EXPECT_TRUE(is<OfflineQueuedException>(errorOf(
        offline->createUser(Json{{"name", "Box"}, {"email", "box@shop.example"}, {"role", "cashier"}}))));
    EXPECT_TRUE(is<OfflineQueuedException>(errorOf(offline->createUser(Json{{"name", "Lina"},
                                                                            {"email", "lina@shop.example"},
                                                                            {"role", "cashier"},
                                                                            {"password", "first-pass"}}))));
    // Each offline create appended a row to the cached list, so the first user is second from the
    // end and the second user is last.
    const Json users = listFile(PosRepositoryImpl::usersListName());
    const std::int64_t boxId = users[users.size() - 2]["id"].get<std::int64_t>();
    const std::int64_t userId = users.back()["id"].get<std::int64_t>();
    // Temporary ids are negative, which keeps them apart from the positive ids the server gives.
    ASSERT_LT(boxId, 0);

    // Online or not, the server is not asked about a temporary id.
    const Json changed = test::await(online->updateUser(boxId, Json{{"name", "Boxer"}}));
    // The answer holds the id, the changed field and the pending flag, not the whole user: email
    // and role are absent.
    EXPECT_EQ(changed, (Json{{"id", boxId}, {"name", "Boxer"}, {"_offline_pending", true}}));
    test::await(offline->updateUser(userId, Json{{"pin_code", "1357"}}));
    EXPECT_TRUE(server.requests().empty());
    // Still two entries: both edits were folded into the queued creates rather than queued behind
    // them.
    ASSERT_EQ(queue->length(), 2u);
    // The original create with only the name replaced. The temporary id and the pending flag stay
    // out of the payload.
    const Json boxer{{"name", "Boxer"}, {"email", "box@shop.example"}, {"role", "cashier"}};
    EXPECT_EQ(queue->queue()[0].payload, boxer);
    // The index from the earlier read still fits, because an edit changes the row in place.
    EXPECT_EQ(listFile(PosRepositoryImpl::usersListName())[users.size() - 2]["name"], "Boxer");

    EXPECT_EQ(replay(), 2);
    const auto userCreates = server.requestsTo("POST", "/api/v1/users");
    ASSERT_EQ(userCreates.size(), 2u);
    EXPECT_EQ(userCreates[0].json(), boxer);
    // The password came with the create and the PIN with a later edit, yet both arrive in a single
    // request.
    EXPECT_EQ(nlohmann::json::parse(userCreates[1].body.toStdString()),
              nlohmann::json::parse(R"({"name": "Lina", "email": "lina@shop.example", "role": "cashier",
                                        "password": "first-pass", "pin_code": "1357"})"));

    // Sent now: the temporary id means nothing any more until the list is fetched again.
    const auto late = errorOf(offline->updateUser(boxId, Json{{"name", "B"}}));
    // With its create gone from the queue there is nothing left to amend, so the edit is refused
    // with this message and not queued.
    EXPECT_EQ(textOf(late), PosRepositoryImpl::offlineItemSentMessage());
    EXPECT_EQ(queue->length(), 0u);

    // Deleted before it was ever sent: nothing reaches the server.
    server.clearRequests();
    EXPECT_TRUE(is<OfflineQueuedException>(errorOf(
        offline->createUser(Json{{"name", "Tray"}, {"email", "tray@shop.example"}, {"role", "cashier"}}))));
    const std::int64_t trayId = listFile(PosRepositoryImpl::usersListName()).back()["id"].get<std::int64_t>();
    // The online repository is used on purpose: even with a reachable server, deleting a temporary
    // id only drops the queued create.
    test::await(online->deleteUser(trayId));
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(replay(), 0);
    EXPECT_TRUE(server.requests().empty());
    // The cached list has to lose the row too, or the cancelled user would still be shown.
    for (const auto& item : listFile(PosRepositoryImpl::usersListName())) EXPECT_NE(item["id"], trayId);
}

}  // namespace
