/*
 * Runs the provision command in-process: arguments, the terminal record as input text and a store
 * go in, and the exit code and both output texts come out. A successful run puts the record in the
 * store and the server address in the settings, and the tests read both back through the classes
 * that use them. The two belong together, so a refusal or a failed write must leave both as they
 * were. One fixture uses an in-memory store that can be told to fail, the other the real encrypted
 * file store, which the tests damage on disk.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include "core/network/api_config.h"
#include "core/network/http_client.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/device/data/device_repository_impl.h"
#include "features/device/provisioning.h"
#include "memory_secure_store.h"
#include "platform/app_paths.h"
#include "platform/sodium_file_store.h"
#include "test_env.h"

using namespace kv;

namespace {

// The ids are text although they hold digits; a refusal case below turns "12" into a bare 12 to
// make the record unreadable.
const QString kRecord = R"({
  "id": "3", "device_name": "Till 1", "tenant_id": "7", "branch_id": "12",
  "api_token": "tok_8Hq2-secret", "business_type": "retail", "email": null
})";

struct Outcome {
    // 0 means done, 1 that the address, the record or a store was refused or failed, and 2 that
    // the options themselves were wrong.
    int code;
    QString out;
    QString err;
};

class ProvisioningTest : public ::testing::Test {
protected:
    test::TempHome home;
    test::MemorySecureStore store;

    // The input is taken by value because QTextStream needs a modifiable string that lives as long
    // as the stream.
    Outcome run(const QStringList& args, QString input = {}) {
        QTextStream in(&input, QIODevice::ReadOnly);
        QString out, err;
        QTextStream o(&out), e(&err);
        const int code = runProvisionCommand(args, in, o, e, store);
        return {code, out, err};
    }
};

}  // namespace

// The token must reach the store but appear in neither output, so the same literal is looked for
// in both places.
TEST_F(ProvisioningTest, RoundTripStoresTheRecordAndServerAndShowsThemWithoutTheToken) {
    const Outcome provisioned = run({"--server", "https://backoffice.example.com/pos"}, kRecord);
    ASSERT_EQ(provisioned.code, 0) << provisioned.err.toStdString();
    EXPECT_FALSE(provisioned.out.contains("tok_8Hq2-secret"));

    // What the terminal reads at its next start.
    auto local = std::make_shared<DeviceLocalDataSourceImpl>(
        std::shared_ptr<SecureStore>(&store, [](SecureStore*) {}));
    // The data source holds the fixture's store through a shared_ptr whose deleter does nothing,
    // because the fixture owns that member.
    const auto terminal = DeviceRepositoryImpl(local).getLocalTerminal();
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->apiToken, "tok_8Hq2-secret");
    EXPECT_EQ(terminal->branchId, "12");
    // The stored text is the reader's own written form, not a copy of the input, which lacks some
    // of the keys.
    EXPECT_EQ(store.entries.at("cached_terminal").toStdString(), local->getTerminal()->toJson().dump());
    // The address was given without a final slash and is stored with one.
    EXPECT_EQ(HttpClientOptions::fromSettings().baseUrl, "https://backoffice.example.com/pos/");

    const Outcome shown = run({"--show"});
    EXPECT_EQ(shown.code, 0);
    EXPECT_TRUE(shown.out.contains("https://backoffice.example.com/pos/"));
    EXPECT_TRUE(shown.out.contains("\"device_name\": \"Till 1\""));
    // Only the presence of a token is told; the raw key name must be missing from the output too.
    EXPECT_TRUE(shown.out.contains("API token: stored"));
    EXPECT_FALSE(shown.out.contains("tok_8Hq2-secret"));
    EXPECT_FALSE(shown.out.contains("api_token"));
}

TEST_F(ProvisioningTest, LoopbackHttpIsAcceptedForTheDemo) {
    // Also covers the form with "=". Plain http passes for the loopback address only in contrast
    // to the first refusal below, where another host gives code 1.
    ASSERT_EQ(run({"--server=http://127.0.0.1:8787"}, kRecord).code, 0);
    EXPECT_EQ(ApiConfig::baseUrl(), "http://127.0.0.1:8787/");
}

TEST_F(ProvisioningTest, RefusalsStoreNothingAndNeverEchoTheToken) {
    struct Case {
        const char* name;
        QStringList args;
        QString input;
        int code;
    };
    // Besides refused input, the rows put the token where an error message might quote it: in text
    // that is not JSON, in an unknown option and in a stray argument. The record is copied before
    // replace(), which edits in place. Input of blanks alone counts as no record.
    const std::vector<Case> cases = {
        {"server in clear", {"--server", "http://backoffice.example.com/"}, kRecord, 1},
        {"server not an address", {"--server", "backoffice.example.com"}, kRecord, 1},
        {"record unreadable",
         {"--server", "https://bo.example.com/"},
         QString(kRecord).replace("\"12\"", "12"),
         1},
        {"record not JSON", {"--server", "https://bo.example.com/"}, "api_token=tok_8Hq2-secret", 1},
        {"no record", {"--server", "https://bo.example.com/"}, "  \n", 1},
        {"token as an option",
         {"--server", "https://bo.example.com/", "--token=tok_8Hq2-secret"},
         kRecord,
         2},
        {"token as an argument", {"--server", "https://bo.example.com/", "tok_8Hq2-secret"}, kRecord, 2},
        {"no server", {}, kRecord, 2},
        {"server without its value", {"--server"}, kRecord, 2},
        {"show and server at once", {"--show", "--server", "https://bo.example.com/"}, kRecord, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = run(c.args, c.input);
        EXPECT_EQ(r.code, c.code);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_FALSE(r.err.contains("tok_8Hq2-secret")) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("tok_8Hq2-secret"));
        // All rows share one store and one settings file, so a row that wrote something would also
        // fail the rows after it.
        EXPECT_TRUE(store.entries.empty());
        EXPECT_EQ(ApiConfig::baseUrl(), "");
    }
}

// A server address saved without its record would leave the terminal half provisioned.
TEST_F(ProvisioningTest, AStoreThatCannotBeWrittenLeavesTheServerAddressAlone) {
    store.failWrites.insert("cached_terminal");
    const Outcome r = run({"--server", "https://bo.example.com/"}, kRecord);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("encrypted store"));
    EXPECT_EQ(ApiConfig::baseUrl(), "");
}

TEST_F(ProvisioningTest, ShowWithoutARecordFails) {
    const Outcome r = run({"--show"});
    EXPECT_EQ(r.code, 1);
    // The report goes to the normal output even though the exit code is 1.
    EXPECT_TRUE(r.out.contains("No terminal record is stored."));
    EXPECT_TRUE(r.out.contains("(not set)"));
}

TEST_F(ProvisioningTest, WhenTheSettingsFileCannotBeWrittenTheStoredRecordIsPutBack) {
    // Not a JSON record on purpose: putting it back has to work on the raw text, without parsing
    // it.
    store.entries["cached_terminal"] = "earlier record";
    // A folder where the settings file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(AppPaths::settingsFile()));

    const Outcome r = run({"--server", "https://bo.example.com/"}, kRecord);

    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("settings file")) << r.err.toStdString();
    EXPECT_EQ(store.entries.at("cached_terminal"), "earlier record");
}

// --- A damaged encrypted store ----------------------------------------------------------------------

class ProvisioningDamagedStoreTest : public ::testing::Test {
protected:
    // Declared first so that the temporary home exists before openDefault() below opens the store.
    test::TempHome home;
    std::shared_ptr<SodiumFileStore> store = SodiumFileStore::openDefault();

    Outcome run(const QStringList& args, QString input = {}) {
        QTextStream in(&input, QIODevice::ReadOnly);
        QString out, err;
        QTextStream o(&out), e(&err);
        // Dereferences the pointer at call time, so a run uses the store that the test reopened
        // last.
        const int code = runProvisionCommand(args, in, o, e, *store);
        return {code, out, err};
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        // The marker keeps an unreadable file apart from one of 0 bytes, which is one of the
        // damages tested.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// Each row builds a good store, damages it, and runs the command without and then with the replace
// option. The first run must change nothing; the second must keep the damaged file under another
// name and start a new store.
TEST_F(ProvisioningDamagedStoreTest, IsReplacedOnlyWhenAskedAndThenKeptAside) {
    struct Case {
        const char* name;
        // The lambdas capture by reference, so they act on the store as it is when the row runs,
        // not when the table is built.
        std::function<void()> damage;
        const char* finding;
    };
    const std::vector<Case> cases = {
        {"store cut to 0 bytes",
         [&] {
             QFile f(store->dataFile());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         "not a sealed store"},
        {"key file lost", [&] { QFile::remove(store->keyFile()); }, "key file is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pattern also matches copies kept by the row before, which would upset the count of
        // exactly one further down.
        for (const QString& f : QDir(QFileInfo(store->dataFile()).path()).entryList({"secure_store.kvs*"}))
            QFile::remove(QDir(QFileInfo(store->dataFile()).path()).filePath(f));
        QFile::remove(store->keyFile());
        // This entry marks the old store; it must be gone after the replacement.
        store->write("CACHED_USERS_list", "[]");
        c.damage();
        store = SodiumFileStore::openDefault();  // as the command's own process finds it
        // Read before the command runs, as the reference for the untouched file and later for the
        // kept copy.
        const QByteArray damaged = bytesOf(store->dataFile());

        const Outcome refused = run({"--server", "https://bo.example.com/"}, kRecord);
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains(c.finding)) << refused.err.toStdString();
        // The message has to offer a command that can be repeated as it stands, with the same
        // address filled in.
        EXPECT_TRUE(refused.err.contains(
            "kortiva-pos provision --server https://bo.example.com/ --replace-damaged-store < terminal.json"))
            << refused.err.toStdString();
        EXPECT_EQ(bytesOf(store->dataFile()), damaged);
        EXPECT_EQ(run({"--show"}).code, 1);

        const Outcome replaced =
            run({"--server", "https://bo.example.com/", "--replace-damaged-store"}, kRecord);
        ASSERT_EQ(replaced.code, 0) << replaced.err.toStdString();
        const QStringList kept =
            QDir(QFileInfo(store->dataFile()).path()).entryList({"secure_store.kvs.damaged-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        // The user must be told the name of the kept file.
        EXPECT_TRUE(replaced.out.contains(kept[0])) << replaced.out.toStdString();
        EXPECT_EQ(bytesOf(QDir(QFileInfo(store->dataFile()).path()).filePath(kept[0])), damaged);
        // Reads through the same store object the command was given, so the replacement must take
        // effect in it without reopening.
        EXPECT_EQ(DeviceRepositoryImpl(std::make_shared<DeviceLocalDataSourceImpl>(store))
                      .getLocalTerminal()
                      ->apiToken,
                  "tok_8Hq2-secret");
        EXPECT_FALSE(store->containsKey("CACHED_USERS_list"));
    }
    // On a sound store the option changes nothing but the record.
    store->write("general_language", "fr");
    ASSERT_EQ(run({"--server", "https://bo.example.com/", "--replace-damaged-store"}, kRecord).code, 0);
    EXPECT_EQ(store->read("general_language"), "fr");
}
