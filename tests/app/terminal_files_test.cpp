// The terminal's files as the program makes them.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "child_process.h"
#include "core/cache/local_json_cache.h"
#include "core/database/database_lock.h"
#include "core/network/api_config.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/settings/app_settings_cubit.h"
#include "core/time/clock.h"
#include "fake_back_office.h"
#include "features/database/pos_database.h"
#include "features/device/data/auth_interceptor.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/device/data/device_repository_impl.h"
#include "features/documents/domain/pdf/pdf_file_name.h"
#include "platform/app_paths.h"
#include "platform/sodium_file_store.h"
#include "test_env.h"

using namespace kv;

namespace {

// The build must define KV_POS_EXECUTABLE as a string literal; the last test starts the program at
// that path as its child process.
const QString kPos = QStringLiteral(KV_POS_EXECUTABLE);

// The mask drops the file type and keeps the permission, set-id and sticky bits. A path that
// cannot be looked up gives 07777, which matches neither wanted mode, so it is reported instead of
// passing.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// Every folder and file under `root` (not root itself) whose mode is not 0700 / 0600.
QStringList notPrivate(const QString& root) {
    QStringList wrong;
    // Without Hidden, files whose names start with a dot would go unchecked; without
    // NoDotAndDotDot the root itself would be listed as ".".
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const mode_t wanted = QFileInfo(path).isDir() ? 0700 : 0600;
        const mode_t mode = modeOf(path);
        // A mismatch is listed with its mode in octal, padded to four places: a 0644 file ends in
        // " 644" in the failure message.
        if (mode != wanted)
            wrong << QStringLiteral("%1 %2").arg(QDir(root).relativeFilePath(path)).arg(mode, 4, 8);
    }
    return wrong;
}

// The iterator promises no order, so the names are sorted to compare with a fixed list. Folders
// are left out.
QStringList filesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The token goes into the JSON text as it is, so it must hold nothing that needs escaping, such as
// a quote.
QString terminalRecord(const QString& token) {
    return QStringLiteral(
               R"({"id":"3","device_name":"Till 1","tenant_id":"7","branch_id":"12","api_token":"%1"})")
        .arg(token);
}

// Runs the process with the given umask and restores the test's own afterwards.
struct Umask {
    // The umask belongs to the whole process, and umask() returns the one it replaces. The
    // destructor puts that back even when an ASSERT leaves the test early.
    mode_t previous;
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    ~Umask() { ::umask(previous); }
};

}  // namespace

TEST(TerminalFiles, EverythingTheTerminalMakesIsPrivateWhateverTheUmask) {
    test::TempHome home;
    // A umask of 0 takes no bits away: a file created with 0666 stays 0666. Only files whose mode
    // the program itself restricts can pass.
    const Umask open(0);

    auto store = SodiumFileStore::openDefault();
    store->write("cached_terminal", terminalRecord("tok"));
    LocalJsonCache::write("units_list", Json::array({Json{{"id", 1}}}));
    OfflineQueueService queue(std::make_shared<HttpClient>(HttpClientOptions{}), systemClock());
    queue.enqueue("unit", "delete", {.remoteId = 1});
    AppSettingsCubit(store).saveAll("fr", "DH", 1);
    ApiConfig::setBaseUrl("https://bo.example.com/");
    {
        // Declared before the database, the lock is let go after it closes. The block ends before
        // the listing below, which expects the database file alone, with nothing beside it.
        const auto lock = db::DatabaseLock::acquire(PosDatabase::defaultPath(), nullptr);
        ASSERT_TRUE(lock);
        auto database = PosDatabase::createDefault();
        database->insertTillCustomer(db::CustomersCompanion::insert("Walk-in"));
        EXPECT_EQ(notPrivate(home.path()), QStringList{}) << "while the database and its lock are open";
    }
    pdf::savePdfFile(AppPaths::downloadsDir(), "invoice_1.pdf", "%PDF-1.4");

    // The exact list catches leftovers as well as missing files, and keeps the mode check after it
    // from passing on an empty folder. Sorting is case-sensitive, so "Downloads" comes first.
    EXPECT_EQ(filesUnder(home.path()),
              (QStringList{"Downloads/invoice_1.pdf", "config/secure_store.key", "config/settings.ini",
                           "data/app_settings_backup.json", "data/json_cache/offline_write_queue.json",
                           "data/json_cache/units_list.json", "data/kortiva_pos.sqlite",
                           "data/secure_store.kvs", "data/secure_store.kvs.lock"}));
    EXPECT_EQ(notPrivate(home.path()), QStringList{});
}

TEST(TerminalFiles, WhatAnOlderVersionLeftOpenIsMadePrivate) {
    test::TempHome home;
    const QString data = QDir(home.path()).filePath("data");
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(QDir(home.path()).filePath("config")));
    {
        auto database = PosDatabase::createDefault();
        database->insertTillCustomer(db::CustomersCompanion::insert("Walk-in"));
    }
    // Written with a plain QFile, so that ApiConfig has not touched the file before its mode is
    // loosened.
    QFile settings(QDir(home.path()).filePath("config/settings.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[server]\nbase_url=https://bo.example.com/\n");
    settings.close();
    // chmod ignores the umask, so the folders get exactly 0755 wherever the test runs.
    for (const char* path : {"data", "config"})
        ::chmod(QFile::encodeName(QDir(home.path()).filePath(path)), 0755);
    for (const char* path : {"data/kortiva_pos.sqlite", "config/settings.ini"})
        ::chmod(QFile::encodeName(QDir(home.path()).filePath(path)), 0644);

    // The next start: the folders, the database and the settings file as the terminal uses them.
    AppPaths::appSupportDir();
    // Called for its effect on the folder; the path it returns is not needed.
    AppPaths::configDir();
    EXPECT_EQ(ApiConfig::baseUrl(), "https://bo.example.com/");
    PosDatabase::createDefault()->customSelect("SELECT COUNT(*) FROM customers");

    EXPECT_EQ(notPrivate(home.path()), QStringList{});
}

// --- `kortiva-pos provision` as a second process ---------------------------------------------------

TEST(TerminalFiles, AProvisionWhileTheTerminalRunsHoldsAndTheNextRequestUsesIt) {
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    ASSERT_NE(server.start(), 0);
    test::TempHome home;
    // The child shares this test's home, so both processes work on the same store files.
    const test::ChildOptions child{.home = home.path(), .umask = 0};
    auto provision = [&](const QString& token) {
        test::ChildOptions options = child;
        options.input = terminalRecord(token).toUtf8();
        return test::runChild(kPos, {"provision", "--server", server.baseUrl()}, options);
    };
    const auto first = provision("tok_first");
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();

    // The running terminal: its store (whose map it keeps), its HTTP client with the token added
    // to every request.
    auto store = SodiumFileStore::openDefault();
    auto devices = std::make_shared<DeviceRepositoryImpl>(std::make_shared<DeviceLocalDataSourceImpl>(store));
    auto client = std::make_shared<HttpClient>(HttpClientOptions::fromSettings());
    client->addInterceptor(std::make_shared<AuthInterceptor>(devices));
    // The request is awaited first, so the last one the server recorded is this one and its header
    // shows the token in use now.
    auto tokenSent = [&] {
        test::await(client->get("/api/terminal/users"));
        return server.requests().back().header("Authorization");
    };
    // This also makes the running terminal use the first record before the second provision
    // replaces it on disk.
    ASSERT_EQ(tokenSent(), "Bearer tok_first");
    store->write("general_language", "fr");

    const auto second = provision("tok_second");
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();

    EXPECT_EQ(tokenSent(), "Bearer tok_second");
    // The terminal's own writes keep the new record.
    store->write("sync_last_full_at", "2024-05-01T10:00:00.000Z");
    // Had these writes put back the map loaded earlier, "tok_first" would return in the next
    // request.
    AppSettingsCubit(store).saveAll("ar", "DH", 2);
    EXPECT_EQ(tokenSent(), "Bearer tok_second");
    // A newly opened store reads from disk, so "ar" in place of "fr" shows that the running
    // terminal's write reached the file.
    EXPECT_EQ(SodiumFileStore::openDefault()->read("general_language"), "ar");
    EXPECT_TRUE(devices->getLocalTerminal()->apiToken == "tok_second");

    // The provision ran with umask 000: its files are private all the same.
    EXPECT_EQ(notPrivate(home.path()), QStringList{});
}
