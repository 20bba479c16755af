/*
 * Drives start-up against a temporary home and checks what the window shows, when it first paints
 * and what happens to damaged local files. Most tests prepare files under that home, pass a
 * MainWindow to startApplication and then look at its central widget, which is either the root
 * view or the damage screen, and at the service locator. The locator, the layout direction and the
 * environment belong to the whole process, so rounds within a test reset the locator and clear old
 * files before making new ones. Where timing matters, a promise holds a database check until the
 * test has looked at the window.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "app/shell/after_database_check.h"
#include "app/shell/damage_screen.h"
#include "app/shell/main_window.h"
#include "app/shell/my_app.h"
#include "app/shell/paint_stamp.h"
#include "app/shell/startup.h"
#include "core/database/connection.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/network/api_config.h"
#include "core/settings/app_settings_cubit.h"
#include "core/sync/sync_scheduler.h"
#include "core/ui/button.h"
#include "core/ui/dialog.h"
#include "core/ui/status_views.h"
#include "features/database/pos_database.h"
#include "features/device/provisioning.h"
#include "locator_test.h"
#include "platform/sodium_file_store.h"
#include "test_env.h"

using namespace kv;

namespace {

// Gives a test its own home directory and puts back the process-wide state that a started
// application changes.
class StartupTest : public test::LocatorTest {
protected:
    test::TempHome home;
    // Runs before the members are destroyed, so the base's teardown happens while the home
    // directory still exists. The layout direction is set on the application, not on a window, so
    // a test that started in Arabic would otherwise leave the tests after it mirrored.
    void TearDown() override {
        LocatorTest::TearDown();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

// The language has to be in the store before startApplication, because the settings are read
// during start-up. The window is then checked for both the stored locale and the direction that
// follows from it.
TEST_F(StartupTest, RunsEveryStepAndShowsTheRootViewInTheStoredLanguage) {
    // A terminal whose user chose Arabic in an earlier run; nothing else is set up.
    SodiumFileStore::openDefault()->write("general_language", "ar");

    MainWindow window;
    test::await(startApplication(window));

    EXPECT_EQ(window.windowTitle(), "Kortiva POS");
    // Either form counts as filling the screen: the maximised state itself, or a geometry equal to
    // the screen's available area.
    EXPECT_TRUE(window.isMaximized() || window.geometry() == window.screen()->availableGeometry());
    auto* root = qobject_cast<MyApp*>(window.centralWidget());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(sl().isRegistered<AppSettingsCubit>());
    EXPECT_EQ(sl().get<AppSettingsCubit>()->state().locale, "ar");
    EXPECT_EQ(root->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(sl().isRegistered<SyncScheduler>());
    // The catalogue's search index is on its way before anyone signs in.
    auto& search = sl().get<PosDatabase>()->productSearch();
    // The build runs in the background and may already have finished by now, so running and warm
    // are both accepted.
    EXPECT_TRUE(search.externalBuildRunning() || search.warm());
}

// The window paints first: registering the services and reading the settings come after it.
TEST_F(StartupTest, TheWindowPaintsBeforeTheServicesAreRegistered) {
    MainWindow window;
    // Records whether the database was registered at the moment of the first paint. A filter sees
    // the event before the window handles it, and `seen` keeps later paints, which come after
    // registration, from overwriting the answer.
    struct FirstPaint : QObject {
        bool seen = false;
        bool registered = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && !seen) {
                seen = true;
                registered = sl().isRegistered<PosDatabase>();
            }
            // Returning false lets the event go on to the window; returning true would swallow the
            // paint under test.
            return false;
        }
    } probe;
    window.installEventFilter(&probe);
    test::await(startApplication(window));
    window.removeEventFilter(&probe);
    ASSERT_TRUE(probe.seen);
    EXPECT_FALSE(probe.registered);
    EXPECT_TRUE(sl().isRegistered<PosDatabase>());
    EXPECT_TRUE(window.hasPainted());
}

// Start-up measurements ask for the moment of the first paint through the environment: the
// monotonic clock's reading is written once, when the window first paints, and nothing is written
// when nobody asks.
TEST_F(StartupTest, TheFirstPaintIsStampedOnlyWhenAsked) {
    const QString stamp = QDir(home.path()).filePath("first_paint");
    // The order matters: the round that expects no file comes first, because the stamp written by
    // the other round stays in the home and would make this one fail.
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        if (asked) qputenv("KORTIVA_FIRST_PAINT_STAMP", stamp.toLocal8Bit());
        const auto before = std::chrono::steady_clock::now().time_since_epoch();
        {
            MainWindow window;
            stampFirstPaint(window);
            window.show();
            // The wait ends early when the stamp appears. When nobody asked it runs its full 300
            // ms, which gives an unwanted stamp time to show up; the result is judged by the
            // assertion after the block.
            test::spinUntil([&] { return QFileInfo::exists(stamp); }, asked ? 5000 : 300);
        }
        // Unset before the assertions, so that a failure there cannot leave the variable set for
        // later tests.
        qunsetenv("KORTIVA_FIRST_PAINT_STAMP");
        ASSERT_EQ(QFileInfo::exists(stamp), asked);
        if (!asked) continue;
        QFile file(stamp);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const qint64 written = file.readAll().toLongLong();
        // The stamp must lie between a reading taken before the window existed and one taken now.
        // Both bounds are steady_clock readings in nanoseconds, so the comparison holds only if
        // the stamp uses the same clock and unit.
        EXPECT_GE(written, std::chrono::duration_cast<std::chrono::nanoseconds>(before).count());
        EXPECT_LE(written, std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
    }
}

// --- Damaged local files ---------------------------------------------------------------------------

QByteArray bytesOf(const QString& path) {
    // The marker keeps a file that cannot be opened apart from an empty one. The case cut to 0
    // bytes depends on it: its expected content is an empty array, which a vanished file must not
    // match.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces bytes in place from offset `at`. ReadWrite keeps the rest of the file, whereas opening
// it with WriteOnly alone would truncate it. A failed assertion returns from this helper only, not
// from the test that called it.
void overwrite(const QString& path, qint64 at, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    f.write(bytes);
}

// Files beside `path` whose names begin with its own followed by ".damaged-".
QStringList keptAside(const QString& path) {
    // Gives bare file names, so callers join them to the directory again. The pattern also matches
    // journals set aside with the database, such as a name ending in "-wal".
    const QFileInfo info(path);
    return QDir(info.path()).entryList({info.fileName() + ".damaged-*"}, QDir::Files);
}

// Adds the places of the local files, ways to damage them and ways to see which screen the window
// shows. The store and its key live in different directories, so one can be lost while the other
// stays intact.
class StartupDamageTest : public StartupTest {
protected:
    QString database() const { return QDir(home.path()).filePath("data/kortiva_pos.sqlite"); }
    QString storeFile() const { return QDir(home.path()).filePath("data/secure_store.kvs"); }
    QString keyFile() const { return QDir(home.path()).filePath("config/secure_store.key"); }

    // The question on screen (one answered earlier may wait for its deletion).
    static ui::Dialog* openQuestion(MainWindow& window) {
        for (auto* dialog : window.findChildren<ui::Dialog*>()) {
            if (!dialog->isFinished()) return dialog;
        }
        return nullptr;
    }
    // Null when the central widget is something else, which tests use to assert that no damage is
    // shown.
    DamageScreen* damageScreen(MainWindow& window) {
        return qobject_cast<DamageScreen*>(window.centralWidget());
    }
    // Spins the event loop because the root view may be installed some events after the click or
    // call that leads to it; false means it did not appear within the wait.
    bool rootViewShows(MainWindow& window) {
        return test::spinUntil([&] { return qobject_cast<MyApp*>(window.centralWidget()) != nullptr; });
    }

    // Nothing registered, and a fresh database of several pages at the terminal's place.
    void startOver() {
        // The locator lets go of the previous round's database before its files are removed. The
        // wildcard takes journals, lock and copies set aside along with the database, since an old
        // journal beside a new file could be taken for its own.
        sl().reset();
        for (const QString& f : QDir(QFileInfo(database()).path()).entryList({"kortiva_pos.sqlite*"}))
            QFile::remove(QDir(QFileInfo(database()).path()).filePath(f));
        makeDatabase();
    }
    // Pages of the database's tables overwritten (its header and schema left as they were).
    void breakPages() {
        // Pages are counted from zero and taken as 4096 bytes. For page 2 the write covers bytes
        // 8200 to 10199: the first 8 bytes of the page survive and the cell data after them is
        // ruined. Starting at 2 spares page 0, which holds SQLite's file header and the root of
        // its schema, so the file still looks like a database.
        for (qint64 page = 2; page < 12; ++page)
            overwrite(database(), page * 4096 + 8, QByteArray(2000, '\xA5'));
    }

    // A database of several pages, at the terminal's place.
    void makeDatabase() {
        // The connection is local, so it is closed on return and callers can damage the file with
        // no connection of this helper holding it.
        db::SqliteConnection c(database(), nullptr);
        c.executeScript("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT); CREATE INDEX t_name ON t(name);");
        c.begin();
        // The names are stored twice, in the table and in its index, which takes the file past the
        // twelve pages that breakPages reaches into. One transaction around the loop avoids a
        // commit per row.
        for (int i = 0; i < 3000; ++i) {
            c.execute("INSERT INTO t(name) VALUES (?)",
                      std::vector<db::SqlValue>{"name " + std::to_string(i)});
        }
        c.commit();
    }
};

// Takes three kinds of damage through the same path: start, read the finding, cancel, confirm. The
// file's bytes are compared at each stage, so a start-up that repaired or replaced it without
// consent would fail.
TEST_F(StartupDamageTest, ADamagedDatabaseIsShownAndSetAsideOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* finding;
    };
    const std::vector<Case> cases = {
        {"cut to 0 bytes",
         [&] {
             makeDatabase();
             // The file still exists with no content, which differs from a terminal that has no
             // database yet.
             ASSERT_TRUE(QFile(database()).resize(0));
         },
         "damage_database_empty"},
        {"overwritten",
         [&] {
             makeDatabase();
             // An SQLite file begins with a 100-byte header that identifies it; overwriting
             // exactly that part leaves the pages in place but makes the file unrecognisable.
             overwrite(database(), 0, QByteArray(100, 'x'));
         },
         "damage_database_not_db"},
        {"broken pages",
         [&] {
             makeDatabase();
             breakPages();
         },
         "damage_database_corrupt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sl().reset();
        for (const QString& f : QDir(QFileInfo(database()).path()).entryList({"kortiva_pos.sqlite*"}))
            QFile::remove(QDir(QFileInfo(database()).path()).filePath(f));
        c.damage();
        // Taken after the damage and before start-up, as the reference for the untouched file and
        // later for the copy set aside.
        const QByteArray damaged = bytesOf(database());

        MainWindow window;
        test::await(startApplication(window));

        DamageScreen* screen = damageScreen(window);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->text().contains(kv::tr(c.finding))) << screen->text().toStdString();
        EXPECT_TRUE(screen->text().contains(database()));
        EXPECT_EQ(bytesOf(database()), damaged);  // nothing replaced

        // The user asks, and is asked once more; "Cancel" changes nothing.
        ASSERT_NE(screen->setAsideButton(), nullptr);
        screen->setAsideButton()->click();
        auto* question = openQuestion(window);
        ASSERT_NE(question, nullptr);
        question->findChild<ui::Button*>("cancelButton")->click();
        // Gives anything the cancelled question queued a chance to run, so that the checks below
        // would notice a late change. The screen is compared by pointer: it must be the same
        // object, not a rebuilt one.
        test::spin(20);
        EXPECT_EQ(damageScreen(window), screen);
        EXPECT_EQ(bytesOf(database()), damaged);

        screen->setAsideButton()->click();
        question = openQuestion(window);
        ASSERT_NE(question, nullptr);
        question->findChild<ui::Button*>("confirmButton")->click();

        ASSERT_TRUE(rootViewShows(window));
        const QStringList kept = keptAside(database());
        ASSERT_EQ(kept.size(), 1);
        // The copy must match byte for byte: the damaged data is moved away, not rewritten or
        // lost.
        EXPECT_EQ(bytesOf(QDir(QFileInfo(database()).path()).filePath(kept[0])), damaged);
        EXPECT_GT(QFileInfo(database()).size(), 0);  // the new database, made by start-up
        QFile::remove(QDir(QFileInfo(database()).path()).filePath(kept[0]));
    }
}

// Unlike a damaged database, a store that cannot be read is replaced from outside the window. The
// test plays both roles: it reads the instructions on the screen, runs the provisioning command in
// this process, then presses the button to check again.
TEST_F(StartupDamageTest, ADamagedStoreOrALostKeyShowsHowToSetTheTerminalUpAgain) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* finding;
        bool keyFileShown;
    };
    const std::vector<Case> cases = {
        {"store overwritten", [&] { overwrite(storeFile(), 10, "garbage"); }, "damage_store_damaged", false},
        {"key file lost", [&] { QFile::remove(keyFile()); }, "damage_store_key_missing", true},
    };
    // Set before the windows are made, because the command shown on the damage screen is expected
    // to contain this address.
    ApiConfig::setBaseUrl("https://bo.example.com/");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sl().reset();
        // Copies set aside by the previous round match this pattern too; left behind, they would
        // break the count of exactly one further down.
        for (const QString& f : QDir(QFileInfo(storeFile()).path()).entryList({"secure_store.kvs*"}))
            QFile::remove(QDir(QFileInfo(storeFile()).path()).filePath(f));
        QFile::remove(keyFile());
        // Writing any value makes a store for the case to damage. It has to follow the removals
        // and precede `damage`, which overwrites bytes in the store or removes its key.
        SodiumFileStore::openDefault()->write("cached_terminal", "{}");
        c.damage();
        // The store's bytes are kept in both cases. When only the key is lost the store itself is
        // intact, and it must still be neither changed nor discarded.
        const QByteArray damaged = bytesOf(storeFile());

        MainWindow window;
        test::await(startApplication(window));

        DamageScreen* screen = damageScreen(window);
        ASSERT_NE(screen, nullptr);
        const QString text = screen->text();
        EXPECT_TRUE(text.contains(kv::tr(c.finding))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.keyFileShown ? keyFile() : storeFile())) << text.toStdString();
        EXPECT_TRUE(
            text.contains("kortiva-pos provision --server https://bo.example.com/ --replace-damaged-store < "
                          "terminal.json"));
        EXPECT_EQ(screen->setAsideButton(), nullptr);  // only the administrator's command replaces a store
        EXPECT_EQ(bytesOf(storeFile()), damaged);

        // "Check again" before anything is done: the same screen.
        screen->checkAgainButton()->click();
        test::spin(20);
        // Looked up again from the window, as checking again may put a new screen in place of the
        // old one; `screen` is not used after this point for the same reason.
        ASSERT_NE(damageScreen(window), nullptr);

        // The administrator runs the command, then checks again.
        QString record =
            R"({"id":"3","device_name":"Till 1","tenant_id":"7","branch_id":"12","api_token":"t"})";
        // The record is read from a stream as the command would read it from standard input,
        // matching the redirection shown on the screen.
        QTextStream in(&record, QIODevice::ReadOnly);
        QString out, err;
        QTextStream o(&out), e(&err);
        ASSERT_EQ(runProvisionCommand({"--server", "https://bo.example.com/", "--replace-damaged-store"}, in,
                                      o, e, *SodiumFileStore::openDefault()),
                  0)
            << err.toStdString();
        // The command works on the files, not on the open window, so the window moves on only when
        // it is told to check again.
        damageScreen(window)->checkAgainButton()->click();

        ASSERT_TRUE(rootViewShows(window));
        ASSERT_EQ(keptAside(storeFile()).size(), 1);
        EXPECT_EQ(bytesOf(QDir(QFileInfo(storeFile()).path()).filePath(keptAside(storeFile())[0])), damaged);
    }
}

// The database's check reads the whole file: the window paints while it runs on a worker, and a
// damage it finds is still shown, instead of the root view.
TEST_F(StartupDamageTest, TheWindowPaintsBeforeTheDatabaseCheckEndsAndItsDamageIsStillShown) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        startOver();
        if (damaged) {
            ASSERT_TRUE(QFile(database()).resize(0));
        }

        MainWindow window;
        // Paints of the window or anything in it.
        struct PaintCount : QObject {
            // Installed on the application, the filter sees events for every object in the main
            // thread. Comparing the widget's top-level window limits the count to this window and
            // its children.
            QWidget* window = nullptr;
            int paints = 0;
            bool eventFilter(QObject* o, QEvent* e) override {
                auto* w = qobject_cast<QWidget*>(o);
                if (e->type() == QEvent::Paint && w && w->window() == window) ++paints;
                return false;
            }
        } paints;
        paints.window = &window;
        qApp->installEventFilter(&paints);

        // Holds the check until the test releases it, so the order observed does not depend on how
        // fast the machine is. The future is shared because the callable that captures it has to
        // be copyable.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // Written by the check and read by the test on another thread, hence atomic.
        std::atomic<bool> checkEnded = false;
        auto starting = startApplication(window, [released, &checkEnded](const QString& path) {
            released.wait();
            auto found = db::checkDatabaseFile(path);
            checkEnded = true;
            return found;
        });
        EXPECT_TRUE(test::spinUntil([&] { return paints.paints > 0; }));
        EXPECT_FALSE(checkEnded);
        // While the check is held the window shows neither outcome: no damage screen yet, and no
        // root view that would suggest the database had passed.
        EXPECT_EQ(damageScreen(window), nullptr);
        EXPECT_EQ(qobject_cast<MyApp*>(window.centralWidget()), nullptr);

        release.set_value();
        // The start-up can finish only after the release above; awaiting it first would wait for
        // ever.
        test::await(std::move(starting));
        qApp->removeEventFilter(&paints);
        EXPECT_TRUE(checkEnded);
        if (damaged) {
            ASSERT_NE(damageScreen(window), nullptr);
            EXPECT_TRUE(damageScreen(window)->text().contains(kv::tr("damage_database_empty")));
        } else {
            EXPECT_TRUE(rootViewShows(window));
        }
    }
}

// The user selection comes once what opening the database reads has been looked at; the whole file
// is checked meanwhile, and nothing uses the database before that check has passed: a damage it
// finds still ends on the damage screen.
TEST_F(StartupDamageTest, TheRootViewShowsWhileTheWholeFileIsCheckedAndItsDamageIsStillShown) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "broken pages" : "sound");
        startOver();
        if (damaged) breakPages();

        MainWindow window;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> checkEnded = false;
        // Takes two checks: a short one that runs freely before the root view, and the whole-file
        // one that is held. Broken pages must get past the first, or the root view asserted below
        // would not appear.
        auto starting =
            startApplication(window, db::checkDatabaseOpening, [released, &checkEnded](const QString& path) {
                released.wait();
                auto found = db::checkDatabaseFile(path);
                checkEnded = true;
                return found;
            });
        ASSERT_TRUE(rootViewShows(window)) << "the user selection does not wait for the whole check";
        EXPECT_FALSE(checkEnded);
        auto& search = sl().get<PosDatabase>()->productSearch();
        EXPECT_FALSE(search.externalBuildRunning() || search.warm()) << "nothing reads the database yet";

        release.set_value();
        test::await(std::move(starting));
        EXPECT_TRUE(checkEnded);
        if (damaged) {
            ASSERT_NE(damageScreen(window), nullptr);
            EXPECT_TRUE(damageScreen(window)->text().contains(kv::tr("damage_database_corrupt")));
            // The search must not have started even after the release, because a failed check ends
            // start-up before the warm-up.
            EXPECT_FALSE(search.externalBuildRunning() || search.warm());
        } else {
            EXPECT_NE(qobject_cast<MyApp*>(window.centralWidget()), nullptr);
            EXPECT_TRUE(search.externalBuildRunning() || search.warm()) << "then the search's warm-up starts";
        }
    }
}

// The terminal's own file: the check before selling leaves its catalogue for later, so the terminal
// is in use before the whole file is checked; a catalogue's broken pages found then still end on the
// damage screen, and setting the file aside starts the program again (its connections hold it).
TEST_F(StartupDamageTest, TheCatalogueIsCheckedWhileTheTerminalIsInUseAndItsDamageIsStillShown) {
    // Three checks run in turn here: opening, before selling, and the whole file. The damage is
    // placed where only the last one finds it, so the terminal is already working when the finding
    // arrives.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "the catalogue's pages broken" : "sound");
        sl().reset();
        for (const QString& f : QDir(QFileInfo(database()).path()).entryList({"kortiva_pos.sqlite*"}))
            QFile::remove(QDir(QFileInfo(database()).path()).filePath(f));
        {
            // A catalogue alone: the last pages of the file are its products', their variants' and
            // their indexes'.
            PosDatabase terminal(database());
            std::vector<db::CatalogProduct> products;
            for (int i = 1; i <= 3000; ++i) {
                db::CatalogProduct p;
                p.id = i;
                p.name = Json{{"en", "Product " + std::to_string(i)}};
                p.sku = "SKU-" + std::to_string(i);
                p.price = 1;
                db::CatalogVariant v;
                v.id = i;
                v.sku = p.sku + "-S";
                p.variants = {v};
                products.push_back(std::move(p));
            }
            terminal.insertCatalog({}, {}, products, Json::object());
            // Moves what is still in the write-ahead log into the main file. Without it the file's
            // size and its last pages might not yet reflect the catalogue, and the damage would
            // land elsewhere.
            terminal.connection().checkpoint();
        }
        if (damaged) {
            const qint64 pages = QFileInfo(database()).size() / 4096;
            // Breaks the last 30 pages, counted from zero: in a file of 400 pages, those are 370
            // to 399.
            for (qint64 page = pages - 30; page < pages; ++page)
                overwrite(database(), page * 4096 + 8, QByteArray(2000, '\xA5'));
        }
        // Guards the setup: if the broken pages reached something this check reads, the test would
        // be about an earlier stage and would prove nothing about the last one.
        ASSERT_EQ(PosDatabase::checkBeforeSelling(database()).state, db::DatabaseFileCheck::State::sound);

        MainWindow window;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> checkEnded = false;
        // The restart is passed in as a callback that only sets this flag, so the test can observe
        // it without its own process being restarted.
        bool restarted = false;
        auto starting = startApplication(
            window, db::checkDatabaseOpening, PosDatabase::checkBeforeSelling,
            [released, &checkEnded](const QString& path) {
                released.wait();
                auto found = db::checkDatabaseFile(path);
                checkEnded = true;
                return found;
            },
            [&restarted] { restarted = true; });
        ASSERT_TRUE(rootViewShows(window));
        auto& search = sl().get<PosDatabase>()->productSearch();
        // A bound for a loaded machine, not a speed: the search starts its warm-up in the background.
        EXPECT_TRUE(test::spinUntil([&] { return search.externalBuildRunning() || search.warm(); }, 120000))
            << "the terminal uses the database before the whole check ends";
        // The whole check is still held here, which shows that the search started without waiting
        // for it.
        EXPECT_FALSE(checkEnded);

        release.set_value();
        test::await(std::move(starting));
        EXPECT_TRUE(checkEnded);
        if (!damaged) {
            EXPECT_NE(qobject_cast<MyApp*>(window.centralWidget()), nullptr);
            continue;
        }
        DamageScreen* screen = damageScreen(window);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->text().contains(kv::tr("damage_database_corrupt")));
        // Read only now, not before start-up as in the other tests: the terminal has been using
        // the file since, so its bytes may have changed legitimately.
        const QByteArray broken = bytesOf(database());
        ASSERT_NE(screen->setAsideButton(), nullptr);
        screen->setAsideButton()->click();
        auto* question = openQuestion(window);
        ASSERT_NE(question, nullptr);
        question->findChild<ui::Button*>("confirmButton")->click();
        EXPECT_TRUE(test::spinUntil([&] { return restarted; }));
        // The file in use is set aside with the journals its connections keep beside it.
        QStringList kept = keptAside(database());
        // For a copy X the list may hold X, X-wal and X-shm. Taking the journals out leaves the
        // database alone, so exactly one name must remain.
        const QStringList journals = kept.filter(QRegularExpression("-(wal|shm)$"));
        for (const QString& journal : journals) kept.removeAll(journal);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(bytesOf(QDir(QFileInfo(database()).path()).filePath(kept[0])), broken);
        // The journal has to carry the copy's new name plus "-wal", because SQLite looks for it
        // under that name; otherwise recent changes in it would be separated from the database.
        EXPECT_TRUE(journals.contains(kept[0] + "-wal"));
        for (const QString& file : keptAside(database()))
            QFile::remove(QDir(QFileInfo(database()).path()).filePath(file));
    }
}

// The selling screen is built only once the whole check has passed, a spinner saying why until then.
TEST(AfterDatabaseCheckTest, TheSellingScreenIsBuiltOnlyOnceTheWholeCheckHasPassed) {
    // Shared by both widgets below, and it remembers that it has passed: the first widget is made
    // before that moment and the second after it.
    auto checked = std::make_shared<DatabaseChecked>();
    int built = 0;
    // Counts its calls, so the test can tell a screen built once from one rebuilt: the count goes
    // 0, 1, 1, then 2 for the second widget.
    const SignInGate::Builder build = [&](QWidget* parent) -> QWidget* {
        ++built;
        return new QWidget(parent);
    };
    AfterDatabaseCheck waiting(checked, build);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(waiting.screen(), nullptr);
    auto* spinner = waiting.findChild<ui::LoadingState*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->text(), kv::tr("startup_checking_database"));

    checked->pass();
    // No event loop runs between pass() and this check, so the screen has to be built within the
    // call itself.
    EXPECT_EQ(built, 1);
    ASSERT_NE(waiting.screen(), nullptr);
    // The screen is a child of the waiting widget, which therefore deletes it.
    EXPECT_EQ(waiting.screen()->parentWidget(), &waiting);
    checked->pass();
    EXPECT_EQ(built, 1) << "built once";

    // After the check: at once.
    AfterDatabaseCheck later(checked, build);
    EXPECT_EQ(built, 2);
    EXPECT_NE(later.screen(), nullptr);
    EXPECT_EQ(later.findChild<ui::LoadingState*>(), nullptr);
}

}  // namespace
