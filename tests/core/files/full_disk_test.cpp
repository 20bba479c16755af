// Writes that fail for real: each operation runs in a child process whose files may not grow past
// a few bytes (RLIMIT_FSIZE, with SIGXFSZ ignored so that write() fails with EFBIG, as it fails
// with ENOSPC on a full disk). The files written before must come out byte for byte, nothing may
// be left behind, and the operation must report its failure.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include "child_process.h"
#include "test_env.h"

using namespace kv;

namespace {

const QString kProbe = QStringLiteral(KV_FILE_WRITE_PROBE);

// Every file under a folder, by relative path, with its bytes.
std::map<QString, QByteArray> filesUnder(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files[QDir(root).relativeFilePath(path)] = f.open(QIODevice::ReadOnly) ? f.readAll() : "<unreadable>";
    }
    return files;
}

QStringList namesOf(const std::map<QString, QByteArray>& files) {
    QStringList names;
    for (const auto& [name, bytes] : files) names << name;
    return names;
}

class FullDiskTest : public ::testing::Test {
protected:
    QTemporaryDir home;

    test::ChildResult probe(const QStringList& args, std::optional<qint64> limit = std::nullopt) {
        return test::runChild(kProbe, args, {.home = home.path(), .fileSizeLimit = limit});
    }
};

struct Case {
    const char* name;
    std::vector<QStringList> before;  // run without a limit
    QStringList failing;              // run with the limit
    qint64 limit;
    QString file;  // the file that must not change
};

}  // namespace

TEST_F(FullDiskTest, AFailedWriteLeavesEveryFileByteForByteAndIsReported) {
    const QString record =
        R"({"id":"3","device_name":"Till 1","tenant_id":"7","branch_id":"12","api_token":"tok_secret"})";
    const QString big(4000, QLatin1Char('x'));
    const std::vector<Case> cases = {
        {"encrypted store",
         {{"store-write", "cached_terminal", record},
          {"store-write", "sync_last_full_at", "2024-05-01T10:00:00.000Z"}},
         {"store-write", "CACHED_USERS_list", big},
         512,
         "data/secure_store.kvs"},
        {"JSON list",
         {{"cache-write", "units_list", R"([{"id":1,"name":"kg"},{"id":2,"name":"piece"}])"}},
         {"cache-write", "units_list", "[\"" + big + "\"]"},
         16,
         "data/json_cache/units_list.json"},
        {"offline queue",
         {{"queue-enqueue", "unit", "update"}},
         {"queue-enqueue", "unit", "delete"},
         400,
         "data/json_cache/offline_write_queue.json"},
        {"settings backup",
         {{"backup-save", "fr", "DH", "2"}},
         {"backup-save", "ar", "EUR", "3"},
         8,
         "data/app_settings_backup.json"},
        {"settings file",
         {{"set-base-url", "https://backoffice.example.com/pos/"}},
         {"set-base-url", "https://other.example.com/" + big + "/"},
         64,
         "config/settings.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(home.isValid());
        for (const auto& args : c.before) {
            const auto done = probe(args);
            ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
        }
        const auto before = filesUnder(home.path());
        ASSERT_TRUE(before.contains(c.file)) << namesOf(before).join(", ").toStdString();
        ASSERT_GT(before.at(c.file).size(), 0);

        const auto failed = probe(c.failing, c.limit);

        EXPECT_EQ(failed.exitCode, 3) << failed.err.toStdString();
        EXPECT_TRUE(failed.err.contains("File too large")) << failed.err.toStdString();
        const auto after = filesUnder(home.path());
        EXPECT_EQ(namesOf(after), namesOf(before));  // nothing left behind either
        for (const auto& [name, bytes] : before) {
            EXPECT_EQ(after.contains(name) ? after.at(name) : QByteArray("<gone>"), bytes)
                << name.toStdString();
        }

        // With room again, the same write goes through.
        const auto retried = probe(c.failing);
        EXPECT_EQ(retried.exitCode, 0) << retried.err.toStdString();
        EXPECT_NE(filesUnder(home.path()).at(c.file), before.at(c.file));
    }
}
