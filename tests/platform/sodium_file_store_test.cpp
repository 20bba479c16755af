#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "child_process.h"
#include "platform/sodium_file_store.h"
#include "test_env.h"

using namespace kv;

namespace {

class SodiumFileStoreTest : public ::testing::Test {
protected:
    test::TempHome home;
    QString dataFile = QDir(home.path()).filePath("data/secure_store.kvs");
    QString keyFile = QDir(home.path()).filePath("config/secure_store.key");
    SodiumFileStore open() { return SodiumFileStore(dataFile, keyFile); }
};

TEST_F(SodiumFileStoreTest, RoundTripSurvivesARestart) {
    {
        auto store = open();
        EXPECT_FALSE(store.containsKey("general_language"));
        EXPECT_EQ(store.read("general_language"), std::nullopt);
        store.write("general_language", "ar");
        store.write("cached_terminal", QString::fromUtf8("{\"name\":\"caisse – 1\"}"));
        store.write("gone", "x");
        store.remove("gone");
        store.remove("never-there");
    }
    auto reopened = open();
    EXPECT_EQ(reopened.read("general_language"), "ar");
    EXPECT_EQ(reopened.read("cached_terminal"), QString::fromUtf8("{\"name\":\"caisse – 1\"}"));
    EXPECT_FALSE(reopened.containsKey("gone"));
}

TEST_F(SodiumFileStoreTest, SeveralValuesAreWrittenAndReadTogether) {
    {
        auto store = open();
        store.write("kept", "old");
        store.writeMany({{"a", "1"}, {"b", ""}, {"kept", "new"}});
    }
    auto reopened = open();
    const auto values = reopened.readMany({"a", "b", "kept", "missing"});
    const std::map<QString, QString> expected{{"a", "1"}, {"b", ""}, {"kept", "new"}};
    EXPECT_EQ(values, expected);
}

TEST_F(SodiumFileStoreTest, ValuesAreNotReadableInTheFile) {
    open().write("token", "super-secret-token-value");
    QFile f(dataFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("super-secret"));
}

TEST_F(SodiumFileStoreTest, KeyFileIsPrivateToItsOwner) {
    open().write("a", "b");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);
    EXPECT_NE(QFileInfo(keyFile).absolutePath(), QFileInfo(dataFile).absolutePath());
}

TEST_F(SodiumFileStoreTest, TamperedFileIsAnErrorAndIsLeftAsItIs) {
    open().write("a", "b");
    QFile f(dataFile);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 0x01);
    f.seek(0);
    f.write(bytes);
    f.close();

    auto store = open();
    EXPECT_THROW(store.read("a"), SecureStoreError);
    EXPECT_THROW(store.write("c", "d"), SecureStoreError);
    QFile again(dataFile);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
}

TEST_F(SodiumFileStoreTest, LostKeyIsAnErrorNotAFreshStore) {
    open().write("a", "b");
    QFile::remove(keyFile);
    auto store = open();
    EXPECT_THROW(store.containsKey("a"), SecureStoreError);
    EXPECT_FALSE(QFile::exists(keyFile));
}

TEST_F(SodiumFileStoreTest, GarbageFileIsAnError) {
    open().write("a", "b");
    QFile f(dataFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a store");
    f.close();
    EXPECT_THROW(open().read("a"), SecureStoreError);
}

TEST_F(SodiumFileStoreTest, LooseKeyFileModeIsTightened) {
    open().write("a", "b");
    ::chmod(QFile::encodeName(keyFile).constData(), 0644);
    EXPECT_EQ(open().read("a"), "b");
    struct stat st {};
    ::stat(QFile::encodeName(keyFile).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// --- Another process writing the same store (a provision while the terminal runs) ---------------

const QString kProbe = QStringLiteral(KV_FILE_WRITE_PROBE);

TEST_F(SodiumFileStoreTest, AChangeMadeByAnotherProcessIsReadAndSurvivesTheNextWrite) {
    auto terminal = open();  // the running terminal's store, its map in memory
    terminal.write("cached_terminal", "record A");
    terminal.write("general_language", "fr");
    ASSERT_EQ(terminal.read("cached_terminal"), "record A");

    const auto provisioned =
        test::runChild(kProbe, {"store-write", "cached_terminal", "record B"}, {.home = home.path()});
    ASSERT_EQ(provisioned.exitCode, 0) << provisioned.err.toStdString();

    // The next read sees it, and the terminal's next write keeps it.
    EXPECT_EQ(terminal.read("cached_terminal"), "record B");
    terminal.write("sync_last_full_at", "2024-05-01T10:00:00.000Z");
    const auto again = test::runChild(kProbe, {"store-write", "pin_attempts", "{}"}, {.home = home.path()});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(terminal.containsKey("pin_attempts"));
    terminal.remove("general_language");

    const auto all =
        open().readMany({"cached_terminal", "general_language", "sync_last_full_at", "pin_attempts"});
    const std::map<QString, QString> expected{{"cached_terminal", "record B"},
                                              {"sync_last_full_at", "2024-05-01T10:00:00.000Z"},
                                              {"pin_attempts", "{}"}};
    EXPECT_EQ(all, expected);
}

TEST_F(SodiumFileStoreTest, WritersInSeveralProcessesAtOnceLoseNothing) {
    open().write("seed", "1");  // one key for all of them
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORTIVA_HOME", home.path());
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char* prefix : {"a", "b"}) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(kProbe, {"store-write-many", prefix, "40"});
        ASSERT_TRUE(p->waitForStarted());
        writers.push_back(std::move(p));
    }
    auto here = open();
    for (int i = 0; i < 40; ++i) here.write(QStringLiteral("c%1").arg(i), QString::number(i));
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    QStringList keys{"seed"};
    for (const char* prefix : {"a", "b", "c"}) {
        for (int i = 0; i < 40; ++i) keys << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
    }
    EXPECT_EQ(open().readMany(keys).size(), 121u);
    EXPECT_EQ(here.readMany(keys).size(), 121u);
}

// --- Damage -------------------------------------------------------------------------------------

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void putBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST_F(SodiumFileStoreTest, ADamagedStoreIsNamedForWhatIsWrongAndSetAsideOnlyWhenAsked) {
    using Problem = SecureStoreError::Problem;
    struct Case {
        const char* name;
        std::function<void()> damage;
        Problem problem;
    };
    const std::vector<Case> cases = {
        {"cut short by a full disk", [&] { putBytes(dataFile, ""); }, Problem::damaged},
        {"overwritten", [&] { putBytes(dataFile, "not a store at all, not at all"); }, Problem::damaged},
        {"key lost", [&] { QFile::remove(keyFile); }, Problem::keyMissing},
        {"key cut short", [&] { putBytes(keyFile, "0123456789"); }, Problem::keyDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dataFile);
        QFile::remove(keyFile);
        open().write("cached_terminal", "record");
        c.damage();
        const QByteArray damagedStore = bytesOf(dataFile), damagedKey = bytesOf(keyFile);

        auto store = open();
        try {
            store.check();
            ADD_FAILURE() << "no damage found";
        } catch (const SecureStoreError& e) {
            EXPECT_EQ(e.problem(), c.problem);
            EXPECT_TRUE(e.isDamage());
        }
        // Writing does not get past it either: nothing is silently replaced.
        EXPECT_THROW(store.write("cached_terminal", "new record"), SecureStoreError);
        EXPECT_EQ(bytesOf(dataFile), damagedStore);

        const QStringList kept = store.setAsideDamaged();
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_EQ(bytesOf(kept[0]), damagedStore);
        EXPECT_TRUE(kept[0].startsWith(dataFile + ".damaged-")) << kept[0].toStdString();
        if (damagedKey != "<missing>") {
            ASSERT_EQ(kept.size(), 2);
            EXPECT_EQ(bytesOf(kept[1]), damagedKey);
        }
        EXPECT_FALSE(QFile::exists(dataFile));
        store.write("cached_terminal", "new record");
        EXPECT_EQ(open().read("cached_terminal"), "new record");
        for (const auto& path : kept) QFile::remove(path);
    }

    // A sound store is never set aside.
    EXPECT_EQ(open().setAsideDamaged(), QStringList{});
    EXPECT_EQ(open().read("cached_terminal"), "new record");
}

}  // namespace
