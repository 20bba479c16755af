// The look at a database file that start-up takes before using it: a missing file is a first
// start, a sound one passes, and a file cut to 0 bytes, overwritten or with broken pages is named
// for what it is; a look at some tables only finds their damage; setting one aside keeps it,
// journals included.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include "core/database/connection.h"
#include "core/database/database_file_check.h"
#include "test_env.h"

using namespace kv;
using namespace kv::db;

namespace {

class DatabaseFileCheckTest : public ::testing::Test {
protected:
    test::TempHome home;
    QString path = QDir(home.path()).filePath("data/shop.sqlite");

    // A file of several pages: a table with an index and a few thousand rows.
    void makeDatabase() {
        QFile::remove(path);
        SqliteConnection c(path, nullptr);
        c.executeScript("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT); CREATE INDEX t_name ON t(name);");
        c.begin();
        for (int i = 0; i < 3000; ++i) {
            c.execute("INSERT INTO t(name) VALUES (?)", std::vector<SqlValue>{"name " + std::to_string(i)});
        }
        c.commit();
    }

    void overwrite(qint64 at, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(DatabaseFileCheckTest, EachKindOfFileIsNamedForWhatItIs) {
    using State = DatabaseFileCheck::State;
    struct Case {
        const char* name;
        std::function<void()> make;
        State state;
    };
    const std::vector<Case> cases = {
        {"no file yet", [&] { QFile::remove(path); }, State::missing},
        {"sound", [&] { makeDatabase(); }, State::sound},
        {"cut to 0 bytes",
         [&] {
             makeDatabase();
             QFile f(path);
             ASSERT_TRUE(f.resize(0));
         },
         State::empty},
        {"overwritten by text",
         [&] {
             makeDatabase();
             overwrite(0, QByteArray(200, 'x'));
         },
         State::notADatabase},
        {"broken pages",
         [&] {
             makeDatabase();
             for (qint64 page = 2; page < 12; ++page) overwrite(page * 4096 + 8, QByteArray(2000, '\xA5'));
         },
         State::damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        QFile before(path);
        const QByteArray bytes = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();

        const DatabaseFileCheck check = checkDatabaseFile(path);

        EXPECT_EQ(check.state, c.state) << check.detail.toStdString();
        EXPECT_EQ(check.isDamage(), c.state != State::missing && c.state != State::sound);
        EXPECT_EQ(check.path, path);
        QFile after(path);
        EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), bytes);  // only looked at
        EXPECT_EQ(QFile::exists(path), c.state != State::missing);
    }
}

TEST_F(DatabaseFileCheckTest, ADamagedFileIsSetAsideWithItsJournalsAndNothingIsDeleted) {
    makeDatabase();
    QFile(path + "-wal").open(QIODevice::WriteOnly);
    {
        QFile journal(path + "-journal");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write("journal");
    }
    QFile f(path);
    ASSERT_TRUE(f.resize(0));

    const QString kept = setAsideDatabaseFile(path);

    ASSERT_TRUE(kept.startsWith(path + ".damaged-")) << kept.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + "-journal"));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(kept + "-wal"));
    QFile journal(kept + "-journal");
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_EQ(journal.readAll(), "journal");

    // Set aside twice in the same second: two names, nothing overwritten.
    QFile(path).open(QIODevice::WriteOnly);
    const QString second = setAsideDatabaseFile(path);
    EXPECT_NE(second, kept);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(setAsideDatabaseFile(path), QString());  // nothing left to set aside
}

// The look at some tables finds what breaks them and their indexes, leaves out the tables named,
// and, like the others, finds a file that is not a database; the whole check still finds what it
// leaves out.
TEST_F(DatabaseFileCheckTest, TheLookAtSomeTablesFindsTheirDamageAndLeavesTheOthersForLater) {
    using State = DatabaseFileCheck::State;
    // "small" and its index first, then "large" with its index: their pages follow one another.
    const auto makeTwoTables = [&] {
        QFile::remove(path);
        SqliteConnection c(path, nullptr);
        c.executeScript(
            "CREATE TABLE small(id INTEGER PRIMARY KEY, name TEXT); CREATE INDEX small_name ON small(name);");
        c.begin();
        for (int i = 0; i < 3000; ++i) {
            c.execute("INSERT INTO small(name) VALUES (?)",
                      std::vector<SqlValue>{"small " + std::to_string(i)});
        }
        c.commit();
        c.executeScript(
            "CREATE TABLE \"it's large\"(id INTEGER PRIMARY KEY, name TEXT); "
            "CREATE INDEX large_name ON \"it's large\"(name);");
        c.begin();
        for (int i = 0; i < 30000; ++i) {
            c.execute("INSERT INTO \"it's large\"(name) VALUES (?)",
                      std::vector<SqlValue>{"large " + std::to_string(i)});
        }
        c.commit();
        c.executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
    };
    const auto breakPages = [&](qint64 from, qint64 to) {
        for (qint64 page = from; page < to; ++page) overwrite(page * 4096 + 8, QByteArray(2000, '\xA5'));
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        State someTables;  // "it's large" left out
        State whole;
    };
    const std::vector<Case> cases = {
        {"sound", [&] { makeTwoTables(); }, State::sound, State::sound},
        {"the small table's pages broken",
         [&] {
             makeTwoTables();
             breakPages(2, 12);
         },
         State::damaged, State::damaged},
        {"the large table's last pages broken",
         [&] {
             makeTwoTables();
             const qint64 pages = QFileInfo(path).size() / 4096;
             breakPages(pages - 30, pages);
         },
         State::sound, State::damaged},
        {"overwritten by text",
         [&] {
             makeTwoTables();
             overwrite(0, QByteArray(200, 'x'));
         },
         State::notADatabase, State::notADatabase},
        {"no file yet", [&] { QFile::remove(path); }, State::missing, State::missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const DatabaseFileCheck some = checkDatabaseTables(path, {"it's large"});
        EXPECT_EQ(some.state, c.someTables) << some.detail.toStdString();
        EXPECT_EQ(some.path, path);
        const DatabaseFileCheck whole = checkDatabaseFile(path);
        EXPECT_EQ(whole.state, c.whole) << whole.detail.toStdString();
    }
    // Nothing left out: the same finding as the whole check for a table's broken pages.
    makeTwoTables();
    const qint64 pages = QFileInfo(path).size() / 4096;
    breakPages(pages - 30, pages);
    EXPECT_EQ(checkDatabaseTables(path, {}).state, State::damaged);
}
