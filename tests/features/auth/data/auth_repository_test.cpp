#include <QTcpServer>

#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/i18n/locale_hook.h"
#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "features/auth/data/auth_local_data_source_impl.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/device/data/device_repository_impl.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace kv {
void PrintTo(const User& user, std::ostream* out) {
    *out << user.toString().toStdString();
}
}  // namespace kv

namespace {

// The failure a task ends with, or nothing when it succeeded.
template <class T>
std::optional<Failure> failureOf(QCoro::Task<T>&& task) {
    try {
        test::await(std::move(task));
    } catch (const Failure& f) {
        return f;
    }
    return std::nullopt;
}

// The repository as the registry builds it, over the demo shop's back office on loopback and an
// in-memory store holding the demo terminal's record and a user list from an earlier sync.
class AuthRepositoryTest : public ::testing::Test {
protected:
    test::TempHome home;
    FakeBackOffice server{DemoShop::demo()};
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    std::shared_ptr<AuthLocalDataSourceImpl> local = std::make_shared<AuthLocalDataSourceImpl>(store);
    std::shared_ptr<DeviceRepositoryImpl> device =
        std::make_shared<DeviceRepositoryImpl>(std::make_shared<DeviceLocalDataSourceImpl>(store));
    std::shared_ptr<AuthRepositoryImpl> repo;

    const UserDto formerUser{99, "Former", "former@shop.example", "9999", "cashier", {}, {}};
    QString formerList;

    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        putTerminal(server.shop().terminal);
        local->cacheUsers({formerUser});
        formerList = store->entries.at("CACHED_USERS_list");
        store->writes.clear();
        useClient(HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
    }

    void useClient(HttpClientOptions options) {
        repo = std::make_shared<AuthRepositoryImpl>(local, device, std::make_shared<HttpClient>(options));
    }

    void putTerminal(const Json& record) {
        store->entries["cached_terminal"] = QString::fromStdString(record.dump());
    }

    QString cachedList() const { return store->entries.at("CACHED_USERS_list"); }

    static Json user(Json id, const char* name, Json pin) {
        return Json{{"id", std::move(id)},
                    {"name", name},
                    {"email", std::string(name) + "@shop.example"},
                    {"pin_code", std::move(pin)}};
    }
    // The stored form of a user read from user(): every key, in order.
    static std::string stored(long long id, const char* name, Json pin) {
        return Json{{"id", id},
                    {"name", name},
                    {"email", std::string(name) + "@shop.example"},
                    {"pin_code", std::move(pin)},
                    {"role", nullptr},
                    {"branch_name", nullptr},
                    {"tenant_name", nullptr}}
            .dump();
    }
};

}  // namespace

TEST_F(AuthRepositoryTest, SyncReplacesTheCachedListWithTheBackOfficesUsers) {
    server.requireCredentials("kvdemo_7c2e94b1f05a3d86e1b47c09a2f6d58e3b1c70a4", "1");

    ASSERT_EQ(failureOf(repo->syncUsers()), std::nullopt);

    const auto requests = server.requestsTo("GET", "/api/terminal/users");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer kvdemo_7c2e94b1f05a3d86e1b47c09a2f6d58e3b1c70a4");
    EXPECT_EQ(requests[0].header("X-Tenant-ID"), "1");

    const QList<User> users = test::await(repo->getUsers());
    const Json& served = server.shop().collection("users");
    ASSERT_EQ(users.size(), static_cast<qsizetype>(served.size()));
    for (qsizetype i = 0; i < users.size(); ++i) {
        EXPECT_EQ(users[i], UserDto::fromJson(served[static_cast<size_t>(i)]).toDomain());
    }
    EXPECT_EQ(users.front().name, "Youssef El Amrani");
    EXPECT_EQ(users.front().pinCode, "1111");
    EXPECT_EQ(users.front().branchName, "Casablanca Maarif");
}

TEST_F(AuthRepositoryTest, ReplyBodiesDecideTheCachedListOrTheFailure) {
    const std::string a = stored(1, "ana", "1234"), b = stored(2, "bo", nullptr);
    const Json users = Json::array({user(1, "ana", "1234"), user(2, "bo", nullptr)});
    struct Case {
        const char* name;
        FakeReply reply;
        std::optional<QString> failure;  // the ServerFailure's message; none: the sync succeeds
        std::string cache;               // the list afterwards; empty: the former list, untouched
    };
    const std::vector<Case> cases = {
        {"envelope", FakeReply::json(Json{{"success", true}, {"data", users}}), {}, "[" + a + "," + b + "]"},
        {"data without success", FakeReply::json(Json{{"data", users}}), {}, "[" + a + "," + b + "]"},
        {"bare array", FakeReply::json(users), {}, "[" + a + "," + b + "]"},
        {"empty list", FakeReply::json(Json{{"success", true}, {"data", Json::array()}}), {}, "[]"},
        {"success not a boolean",
         FakeReply::json(Json{{"success", "false"}, {"data", users}}),
         {},
         "[" + a + "," + b + "]"},
        {"id 7.0",
         FakeReply{200, R"({"success":true,"data":[{"id":7.0,"name":"ana","email":"ana@shop.example",)"
                        R"("pin_code":"1234"}]})"},
         {},
         "[" + stored(7, "ana", "1234") + "]"},
        {"refused with empty data", FakeReply::json(Json{{"success", false}, {"data", Json::array()}}),
         "Failed to sync users", ""},
        {"refused with a reason",
         FakeReply::json(Json{{"success", false}, {"message", "Terminal disabled"}, {"data", Json::array()}}),
         "Terminal disabled", ""},
        {"refused with users", FakeReply::json(Json{{"success", false}, {"data", users}}),
         "Failed to sync users", ""},
        {"refused without data", FakeReply::json(Json{{"success", false}}), "Failed to sync users", ""},
        {"data is an object", FakeReply::json(Json{{"success", true}, {"data", Json::object()}}),
         "Invalid response format", ""},
        {"no data", FakeReply::json(Json{{"success", true}}), "Invalid response format", ""},
        {"data null", FakeReply::json(Json{{"success", true}, {"data", nullptr}}), "Invalid response format",
         ""},
        {"plain text", FakeReply{200, "all good", "text/plain"}, "Unexpected response format", ""},
        {"a number", FakeReply{200, "42"}, "Unexpected response format", ""},
        {"empty body", FakeReply{200, ""}, "Unexpected response format", ""},
        {"id as text",
         FakeReply::json(
             Json{{"success", true}, {"data", {user(1, "ana", "1234"), user("7", "bo", nullptr)}}}),
         "Exception: Unreadable user record: \"id\" must be a number", ""},
        {"user without e-mail",
         FakeReply::json(Json{{"data", {user(1, "ana", "1234"), Json{{"id", 2}, {"name", "bo"}}}}}),
         "Exception: Unreadable user record: \"email\" is missing", ""},
        {"element not an object", FakeReply::json(Json{{"data", {user(1, "ana", "1234"), 5}}}),
         "Exception: Unreadable user record: not a JSON object", ""},
        {"error with message", FakeReply::json(Json{{"message", "Token revoked"}}, 401), "Token revoked", ""},
        {"error with validation errors",
         FakeReply::json(Json{{"message", nullptr},
                              {"errors", {{"tenant", {"Unknown tenant", "Other"}}, {"branch", {"Closed"}}}}},
                         422),
         "Unknown tenant", ""},
        {"error with empty errors", FakeReply::json(Json{{"errors", Json::object()}}, 400),
         "The server replied with status 400.", ""},
        {"error that is not JSON", FakeReply{500, "<html>oops</html>", "text/html"},
         "The server replied with status 500.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->entries["CACHED_USERS_list"] = formerList;
        server.scriptOnce("GET", "/api/terminal/users", c.reply);

        const std::optional<Failure> failure = failureOf(repo->syncUsers());

        if (c.failure) {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(*failure, ServerFailure(*c.failure));
        } else {
            EXPECT_EQ(failure, std::nullopt) << failure->message().toStdString();
        }
        EXPECT_EQ(cachedList().toStdString(), c.cache.empty() ? formerList.toStdString() : c.cache);
    }
}

TEST_F(AuthRepositoryTest, AnUnreachableServerEndsTheSyncQuietlyAndKeepsTheList) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString closedUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();

    struct Case {
        const char* name;
        HttpClientOptions options;
        std::optional<FakeReply> reply;
    };
    const std::vector<Case> cases = {
        {"connection refused", {closedUrl, 5000, 5000}, {}},
        {"connection dropped", {server.baseUrl(), 5000, 5000}, FakeReply::dropped()},
        {"no answer", {server.baseUrl(), 5000, 300}, FakeReply::hung()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every time: the client tries a dropped request once more on a fresh connection.
        server.clearScripts();
        if (c.reply) server.script("GET", "/api/terminal/users", *c.reply);
        useClient(c.options);
        EXPECT_EQ(failureOf(repo->syncUsers()), std::nullopt);
        EXPECT_EQ(cachedList().toStdString(), formerList.toStdString());
    }
    EXPECT_TRUE(store->writes.empty());
}

TEST_F(AuthRepositoryTest, WithoutATerminalRecordOrTokenNoRequestIsSent) {
    Json noToken = server.shop().terminal, emptyToken = noToken, numericTenant = noToken;
    noToken["api_token"] = nullptr;
    emptyToken["api_token"] = "";
    numericTenant["tenant_id"] = 1;
    struct Case {
        const char* name;
        std::optional<Json> record;
        QString failure;
    };
    const std::vector<Case> cases = {
        {"no record", {}, AuthRepositoryImpl::noTerminalMessage()},
        {"unreadable record", numericTenant, AuthRepositoryImpl::noTerminalMessage()},
        {"token null", noToken, AuthRepositoryImpl::missingTokenMessage()},
        {"token empty", emptyToken, AuthRepositoryImpl::missingTokenMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->entries.erase("cached_terminal");
        if (c.record) putTerminal(*c.record);
        EXPECT_EQ(failureOf(repo->syncUsers()), ServerFailure(c.failure));
        EXPECT_EQ(cachedList().toStdString(), formerList.toStdString());
    }
    EXPECT_TRUE(server.requests().empty());
}

// The sync's own failures reach the sign-in screen in the shop's language; the server's words pass.
TEST_F(AuthRepositoryTest, TheSyncsOwnFailuresReadInTheShopsLanguage) {
    const LocaleHook kept = localeHook();
    struct Case {
        const char* language;
        FakeReply reply;
        const char* failure;
    };
    const std::vector<Case> cases = {
        {"fr", FakeReply::json(Json{{"success", false}}), "Impossible de synchroniser les utilisateurs"},
        {"ar", FakeReply::json(Json{{"success", false}}), "تعذّرت مزامنة المستخدمين"},
        {"fr", FakeReply::json(Json{{"success", true}}), "Format de réponse invalide"},
        {"ar", FakeReply{200, "42"}, "صيغة رد غير متوقعة"},
        {"fr", FakeReply::json(Json{{"success", false}, {"message", "Terminal disabled"}}),
         "Terminal disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        const QString language = QString::fromLatin1(c.language);
        localeHook() = [language] { return std::optional(language); };
        server.scriptOnce("GET", "/api/terminal/users", c.reply);
        EXPECT_EQ(failureOf(repo->syncUsers()), ServerFailure(QString::fromUtf8(c.failure)));
    }
    localeHook() = [] { return std::optional(QStringLiteral("fr")); };
    store->entries.erase("cached_terminal");
    EXPECT_EQ(failureOf(repo->syncUsers()),
              ServerFailure(
                  QStringLiteral("Aucune configuration de terminal n'est enregistrée sur cet appareil.")));
    localeHook() = kept;
}

TEST_F(AuthRepositoryTest, AStoreThatCannotBeWrittenFailsTheSyncAsAServerFailure) {
    store->failWrites.insert("CACHED_USERS_list");
    EXPECT_EQ(failureOf(repo->syncUsers()), ServerFailure("write failed: CACHED_USERS_list"));
    EXPECT_EQ(cachedList().toStdString(), formerList.toStdString());
}

TEST_F(AuthRepositoryTest, ThePinMustMatchCharacterForCharacter) {
    const User withPin{4, "Fatima", "f@shop.example", QString("1234"), QString("cashier"), {}, {}};
    User noPin = withPin, emptyPin = withPin;
    noPin.pinCode.reset();
    emptyPin.pinCode = QString("");
    struct Case {
        const char* name;
        User user;
        QString pin;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"exact", withPin, "1234", true},
        {"leading blank", withPin, " 1234", false},
        {"trailing blank", withPin, "1234 ", false},
        {"shorter", withPin, "123", false},
        {"longer", withPin, "12345", false},
        {"other digits", withPin, "4321", false},
        {"Arabic-Indic digits", withPin, QString::fromUtf8("١٢٣٤"), false},
        {"empty entry", withPin, "", false},
        {"user without a PIN", noPin, "", false},
        {"user with an empty PIN", emptyPin, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->entries.erase("CURRENT_USER");
        store->writes.clear();
        if (c.accepted) {
            EXPECT_EQ(test::await(repo->loginWithPin(c.user, c.pin)), c.user);
            ASSERT_TRUE(store->entries.contains("CURRENT_USER"));
            EXPECT_EQ(store->entries.at("CURRENT_USER").toStdString(),
                      UserDto::fromDomain(c.user).toJson().dump());
        } else {
            EXPECT_EQ(failureOf(repo->loginWithPin(c.user, c.pin)), CacheFailure("Invalid PIN"));
            EXPECT_TRUE(store->writes.empty()) << "a wrong PIN changes nothing";
        }
    }
    // The user it is given is compared, not the cached one.
    EXPECT_EQ(test::await(repo->getUsers()), QList<User>{formerUser.toDomain()});
    EXPECT_EQ(failureOf(repo->loginWithPin(withPin, "9999")), CacheFailure("Invalid PIN"));
}

TEST_F(AuthRepositoryTest, LogoutForgetsTheSignedInUserAndKeepsTheList) {
    const User former = formerUser.toDomain();
    test::await(repo->loginWithPin(former, "9999"));
    ASSERT_TRUE(store->entries.contains("CURRENT_USER"));

    test::await(repo->logout());
    EXPECT_FALSE(store->entries.contains("CURRENT_USER"));
    EXPECT_EQ(cachedList().toStdString(), formerList.toStdString());
    EXPECT_EQ(test::await(repo->getUsers()), QList<User>{former});

    // The store's error reaches the caller; the sign-in state machine decides what to show.
    test::await(repo->loginWithPin(former, "9999"));
    store->failRemoves.insert("CURRENT_USER");
    EXPECT_THROW(test::await(repo->logout()), SecureStoreError);
}

TEST_F(AuthRepositoryTest, AnUnreadableCachedListFailsGetUsers) {
    store->entries["CACHED_USERS_list"] = "[{\"id\":1}]";
    EXPECT_THROW(test::await(repo->getUsers()), Exception);
}

namespace {
QStringList* capturedLog = nullptr;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (capturedLog) capturedLog->append(message);
}
}  // namespace

TEST_F(AuthRepositoryTest, NoPinReachesALogLineOrAMessage) {
    QStringList log, messages;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    auto note = [&](std::optional<Failure> failure) {
        ASSERT_TRUE(failure.has_value());
        messages << failure->message() << failure->toString();
    };

    // A successful sync, two refused ones, and one the server cannot take part in.
    test::await(repo->syncUsers());
    server.scriptOnce("GET", "/api/terminal/users",
                      FakeReply::json(Json{{"data", {user("8642", "ana", "8642"), user(2, "bo", 8642)}}}));
    note(failureOf(repo->syncUsers()));
    server.scriptOnce("GET", "/api/terminal/users", FakeReply::json(Json{{"data", {user(1, "ana", 8642)}}}));
    note(failureOf(repo->syncUsers()));
    server.script("GET", "/api/terminal/users", FakeReply::dropped());
    test::await(repo->syncUsers());
    server.clearScripts();

    const User fatima{4, "Fatima", "f@shop.example", QString("8642"), QString("cashier"), {}, {}};
    note(failureOf(repo->loginWithPin(fatima, "2468")));
    test::await(repo->loginWithPin(fatima, "8642"));
    test::await(repo->logout());
    messages << fatima.toString() << UserDto::fromDomain(fatima).toString();
    for (const User& u : test::await(repo->getUsers())) messages << u.toString();

    qInstallMessageHandler(previous);
    capturedLog = nullptr;

    EXPECT_FALSE(log.isEmpty()) << "the skipped sync is logged";
    for (QString line : log + messages) {
        SCOPED_TRACE(line.toStdString());
        // The server's address is named in a line, and its port (any number) may hold a PIN's digits.
        line.replace(server.baseUrl(), QStringLiteral("<server>"));
        for (const char* pin : {"8642", "2468", "1111", "2222", "3333", "1234", "4321", "5555"}) {
            EXPECT_FALSE(line.contains(QLatin1String(pin)));
        }
    }
}

TEST_F(AuthRepositoryTest, ASyncWhoseRepositoryIsLetGoStillCachesTheList) {
    FakeReply slow = FakeReply::json(Json::array({user(1, "ana", "1234")}));
    slow.delayMs = 200;
    server.scriptOnce("GET", "/api/terminal/users", slow);
    const std::weak_ptr<AuthRepositoryImpl> weak = repo;
    { auto sync = repo->syncUsers(); }  // nobody awaits it
    repo.reset();
    EXPECT_FALSE(weak.expired()) << "the sync keeps its repository";

    ASSERT_TRUE(test::spinUntil([&] { return cachedList() != formerList && weak.expired(); }));
    EXPECT_EQ(cachedList().toStdString(), "[" + stored(1, "ana", "1234") + "]");
}
