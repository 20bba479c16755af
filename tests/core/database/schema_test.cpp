// The SQLite layer on a table of its own, with no feature's schema: a new file, an upgrade, a file
// from a newer program, an upgrade that fails, and watched selects around transactions.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/database/record.h"
#include "core/database/schema.h"
#include "test_env.h"

using namespace kv;
using namespace kv::db;

namespace kv::db {

// clang-format off
#define KV_TEST_NOTES_COLUMNS(X)                                                          \
    X(id,    "id",    Integer, NotNull, none(),     primaryKeyAutoincrement())            \
    X(text,  "text",  Text,    NotNull, none(),     none())                               \
    X(pages, "pages", Real,    NotNull, real(1.0),  none())
// clang-format on

struct Notes;

// One column list expands into the row, the change record and the table description, so a column
// added to the list reaches all three. Notes is declared ahead because both records name it before
// it is defined.
struct NoteEntity : RowRecord<NoteEntity, Notes> {
    KV_TEST_NOTES_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const NoteEntity&) const = default;
};

// Holds the values to write. A field left unset is left to the database, which is how a note
// without pages ends up with the column's default of 1.0.
struct NotesCompanion : ChangeRecord<NotesCompanion, Notes> {
    KV_TEST_NOTES_COLUMNS(KV_DB_CHANGE_FIELD)
    bool operator==(const NotesCompanion&) const = default;
};

struct Notes {
    KV_DB_DESCRIPTION("notes", NoteEntity, NotesCompanion, KV_TEST_NOTES_COLUMNS)
};

}  // namespace kv::db

namespace {

// Sets the text alone: the id comes from the autoincrement key and pages from its default.
NotesCompanion note(const std::string& text) {
    NotesCompanion n;
    n.text = text;
    return n;
}

// Version 2 of the notes file; version 1 had no "pages" column.
Schema notesSchema(std::vector<std::string>* steps = nullptr) {
    // The callback gets the version the file had and does just the missing steps; from = 1 adds
    // the column. It does not set the new version itself, yet the file ends at 2, so that is left
    // to prepareSchema. The steps pointer is copied into the callback, so the vector must outlive
    // the connection.
    return Schema{2, {SchemaEntity::of<Notes>()}, [steps](SqliteConnection& c, std::int64_t from) {
                      if (steps) steps->push_back("from " + std::to_string(from));
                      if (from < 2) addColumn<Notes>(c, "pages");
                  }};
}

class DatabaseLayerTest : public ::testing::Test {
protected:
    test::TempHome home;
    QString path = QDir(home.path()).filePath("notes.sqlite");

    // The schema moves into the setup callback, so the connection carries its own copy. The tests
    // below expect a refused or failed setup to show at the first statement, not here, which is
    // why they run a plain SELECT 1 after opening.
    std::unique_ptr<SqliteConnection> open(Schema schema) {
        return std::make_unique<SqliteConnection>(
            path, [schema = std::move(schema)](SqliteConnection& c) { prepareSchema(c, schema); });
    }

    // A file as the version-1 program left it.
    void writeVersionOne() {
        // A null setup callback keeps prepareSchema out, so the file stays exactly as the script
        // makes it: no pages column, and user_version 1 to mark it as old. The connection closes
        // on return, before a test opens the file again.
        SqliteConnection raw(path, nullptr);
        raw.executeScript(
            R"(CREATE TABLE "notes" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "text" TEXT NOT NULL);)"
            R"(INSERT INTO "notes" ("text") VALUES ('kept');)"
            "PRAGMA user_version = 1;");
    }
};

}  // namespace

TEST_F(DatabaseLayerTest, ANewFileGetsTheTablesAtTheCurrentVersion) {
    std::vector<std::string> steps;
    auto c = open(notesSchema(&steps));
    Table<Notes> notes(*c);
    notes.insert(note("first"));

    EXPECT_EQ(c->userVersion(), 2);
    // The upgrade callback must not run for a new file: its table is created with the pages column
    // already in place, and adding that column again would fail.
    EXPECT_TRUE(steps.empty()) << "a new file is created, not upgraded";
    ASSERT_EQ(notes.select().size(), 1u);
    EXPECT_EQ(notes.select()[0].pages, 1.0) << "the column's default";
}

TEST_F(DatabaseLayerTest, AnOlderFileIsUpgradedAndKeepsItsRows) {
    writeVersionOne();
    std::vector<std::string> steps;
    auto c = open(notesSchema(&steps));
    Table<Notes> notes(*c);

    const auto rows = notes.select();
    EXPECT_EQ(steps, (std::vector<std::string>{"from 1"}));
    EXPECT_EQ(c->userVersion(), 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "kept");
    // The row written before the upgrade gets the default. SQLite requires a non-null default when
    // a NOT NULL column is added to an existing table, so the upgrade depends on the 1.0 in the
    // column list.
    EXPECT_EQ(rows[0].pages, 1.0);
}

TEST_F(DatabaseLayerTest, AFileOfANewerProgramIsRefusedAndLeftAsItIs) {
    {
        SqliteConnection raw(path, nullptr);
        raw.executeScript("CREATE TABLE other (x INTEGER); PRAGMA user_version = 7;");
    }
    auto c = open(notesSchema());
    try {
        // Version 7 is above the schema's 2, and there is no step downwards, so the first
        // statement has to fail with both versions in its message.
        c->execute("SELECT 1");
        FAIL() << "a file of version 7 was opened";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("has schema version 7, newer than version 2"), std::string::npos)
            << e.what();
    }
    // The refused connection is closed first, so what follows reads the file as it was left: still
    // version 7 and with no notes table added.
    c.reset();
    SqliteConnection raw(path, nullptr);
    EXPECT_EQ(raw.userVersion(), 7);
    EXPECT_EQ(raw.select("SELECT name FROM sqlite_master WHERE name = 'notes'").size(), 0u);
}

TEST_F(DatabaseLayerTest, AnUpgradeThatFailsLeavesTheFileAtItsOldVersion) {
    writeVersionOne();
    Schema broken = notesSchema();
    // The order is deliberate: the column is added successfully before the bad statement throws,
    // so there is a real change to undo. SQLite rolls back table changes like row changes,
    // provided the step runs inside a transaction.
    broken.upgrade = [](SqliteConnection& c, std::int64_t) {
        addColumn<Notes>(c, "pages");
        c.executeScript("THIS IS NOT SQL;");
    };
    EXPECT_THROW(open(broken)->execute("SELECT 1"), DatabaseError);

    SqliteConnection raw(path, nullptr);
    EXPECT_EQ(raw.userVersion(), 1);
    EXPECT_FALSE(hasColumn(raw, "notes", "pages")) << "the step's own change was rolled back too";
}

TEST_F(DatabaseLayerTest, WatchedSelectsHearOfWritesAfterTheCommitAndNotAfterARollback) {
    auto c = open(notesSchema());
    Table<Notes> notes(*c);
    std::vector<std::size_t> seen;
    // The callback runs at once with the current rows, hence the first 0. After that, seen grows
    // by one entry for each announcement and not for each row.
    auto watch = notes.watch({}, [&](const std::vector<NoteEntity>& rows) { seen.push_back(rows.size()); });
    ASSERT_EQ(seen, (std::vector<std::size_t>{0}));

    {
        Transaction tx(*c);
        notes.insert(note("a"));
        notes.insert(note("b"));
        EXPECT_EQ(seen.size(), 1u) << "nothing is announced inside the transaction";
        // The two inserts lead to a single call after the commit, so seen goes from 0 straight to
        // 2 without a 1 between.
        tx.commit();
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 2}));

    {
        // Leaving the scope without commit() undoes the insert, so the watcher gets no call and
        // the count stays at 2.
        Transaction tx(*c);
        notes.insert(note("c"));
    }  // rolled back
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(notes.select().size(), 2u);
}

TEST_F(DatabaseLayerTest, AConnectionOpenedWhileAnotherHoldsTheFileWaitsForItInsteadOfFailing) {
    open(notesSchema())->execute("SELECT 1");  // the file, in WAL mode
    std::atomic<bool> holding = false;
    std::thread holder([&] {
        // Another connection keeps the file to itself for a moment, as a closing connection does
        // while it checkpoints.
        SqliteConnection other(path, nullptr);
        // In this mode SQLite keeps its locks after COMMIT until the connection closes. The file
        // is therefore still held once holding is set, through the sleep, and is released when
        // other is destroyed at the end of the thread.
        other.executeScript("PRAGMA locking_mode = EXCLUSIVE");
        other.executeScript("BEGIN EXCLUSIVE; UPDATE notes SET pages = 2; COMMIT;");
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    while (!holding) std::this_thread::yield();

    // The holder keeps the file for about 300 ms and the timeout is 5000 ms, so waiting succeeds
    // with a wide margin, while a connection that gave up at once would throw here.
    SqliteConnection late(path, nullptr, ConnectionOptions{.busyTimeoutMs = 5000});
    EXPECT_NO_THROW(late.execute("SELECT count(*) FROM notes"));
    holder.join();
}

// A new file gives the pages a delete freed back to the file system; a file made without that is
// vacuumed once to switch, and only when it has pages to give back.
TEST_F(DatabaseLayerTest, FreedPagesGoBackToTheFileSystemAndAnOlderFileSwitchesOnlyWhenItHasSome) {
    const auto pragma = [](SqliteConnection& c, const std::string& name) {
        std::int64_t value = -1;
        c.query("PRAGMA " + name, {}, [&](const RowReader& r) { value = r.int64(0); });
        return value;
    };
    const auto fillAndEmpty = [](SqliteConnection& c) {
        c.executeScript("BEGIN");
        // Writes 2000 rows of 500 characters, about 1 MB, in one transaction; deleting them leaves
        // many pages on the free list.
        for (int i = 0; i < 2000; ++i)
            c.executeScript("INSERT INTO notes (text) VALUES (printf('%.500c', 'x'))");
        c.executeScript("COMMIT; DELETE FROM notes");
    };
    {
        auto c = open(notesSchema());
        EXPECT_EQ(pragma(*c, "auto_vacuum"), 2) << "incremental, set before the file was first written";
        fillAndEmpty(*c);
        ASSERT_GT(pragma(*c, "freelist_count"), 0);
        c->reclaimFreePages();
        EXPECT_EQ(pragma(*c, "freelist_count"), 0);
        EXPECT_LT(pragma(*c, "page_count"), 20);
    }
    // The side files go with the main one, so that no log of the removed database is left beside
    // the new file.
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    {
        // The older file: made without incremental vacuum (switched off again by a vacuum).
        SqliteConnection raw(path, nullptr);
        raw.executeScript("PRAGMA auto_vacuum = NONE; VACUUM");
        prepareSchema(raw, notesSchema());
    }
    auto c = open(notesSchema());
    ASSERT_EQ(pragma(*c, "auto_vacuum"), 0);
    c->reclaimFreePages();
    EXPECT_EQ(pragma(*c, "auto_vacuum"), 0) << "nothing to give back: not rewritten";
    // Now there are free pages, so the same call that changed nothing before rewrites the file:
    // the mode goes from 0 to 2 and the free list is emptied.
    fillAndEmpty(*c);
    c->reclaimFreePages();
    EXPECT_EQ(pragma(*c, "auto_vacuum"), 2);
    EXPECT_EQ(pragma(*c, "freelist_count"), 0);
    EXPECT_LT(pragma(*c, "page_count"), 20);
}
