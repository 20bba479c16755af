// The terminal's start over a catalogue of N products with two variants each, as a cashier meets it.
// Every start is a fresh process:
//
// - BM_FirstPaint: the terminal program itself (kortiva-pos) on a prepared data folder: the time
//   from starting the program to the first paint of its window (the program writes that moment
//   when KORTIVA_FIRST_PAINT_STAMP asks for it).
// - BM_SellingScreen: the terminal's start as main() runs it (the window, start-up, the registry)
//   in a child of this program, which then acts as the cashier: main() reached and the application
//   object made; the first paint; the user selection with its users; the cashier's PIN typed, until
//   the product grid shows its first page; a search word typed, until the grid shows its first page
//   of matches (search_ms) and then its whole count (search_count_ms); when the search index, built
//   on a worker as the selling screen opens, was ready (built_ms); then the process's memory with
//   the selling screen shown after that search: steady (once the search index is built and a second
//   more) and peak (the most it held). Times from the start of the process.
// - BM_Bare: startup_bare, a minimal Qt program that opens the same database, reads a page of 12
//   products with a prepared statement, shows a window and paints their names, then reads and paints
//   the first 12 products whose name holds the search word; the same figures where they apply.
//
// Warm: the data folder's files in the page cache (after one start that is not counted). Cold: the
// data folder's files (database, its log, the encrypted store) dropped from the page cache before
// each start with posix_fadvise; the programs and the Qt libraries stay cached (dropping every cache
// of the machine would slow whatever else runs on it).
//
// The terminal is offline: provisioned with a back-office address on loopback where nothing
// listens, its staff list and catalogue stored as a sync leaves them, its register opened by the
// cashier once before the runs.
//
//   startup_bench [--products=N] [--dir=D] [benchmark flags]
//
// --dir keeps the prepared folder in D (made by the first run that finds none there), so that runs
// of single benchmarks share it; without it, a temporary folder, deleted at the end.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/shell/main_window.h"
#include "app/shell/paint_stamp.h"
#include "app/shell/startup.h"
#include "catalog_reply.h"
#include "core/di/service_locator.h"
#include "core/ui/provider_scope.h"
#include "core/ui/text_field.h"
#include "demo_shop.h"
#include "features/auth/data/auth_local_data_source_impl.h"
#include "features/auth/data/user_dto.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/catalog/presentation/widgets/product_grid.h"
#include "features/database/pos_database.h"
#include "features/device/provisioning.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/widgets/pos_top_bar.h"
#include "features/selling/presentation/widgets/selling_row.h"
#include "features/sync/data/catalog_pull_reader.h"
#include "platform/sodium_file_store.h"

namespace {

int gProducts = 100'000;
std::string gDir;

// The cashier who signs in (a user of the demo shop) and the word searched.
constexpr const char* kCashier = "Fatima Zahra Idrissi";
constexpr const char* kPin = "1234";
constexpr const char* kWord = kv::bench::kSearchWord;

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// VmRSS and VmHWM of this process, in MiB.
std::pair<double, double> memoryMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = 0, peak = 0;
    if (!status.open(QIODevice::ReadOnly)) return {0, 0};
    for (const QByteArray& line : status.readAll().split('\n')) {
        const auto kib = [&] { return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0; };
        if (line.startsWith("VmRSS:")) rss = kib();
        if (line.startsWith("VmHWM:")) peak = kib();
    }
    return {rss, peak};
}

void say(const char* key, double value) {
    std::printf("%s=%.3f\n", key, value);
}

// Looked at while anything is waited for (the moment the search index is built).
std::function<void()> gWatch = [] {};

bool waitFor(const std::function<bool()>& done, int ms = 120000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms) return false;
        QTest::qWait(1);
        gWatch();
    }
    return true;
}

void nameApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Kortiva"));
    QCoreApplication::setApplicationName(QStringLiteral("kortiva-pos"));
}

template <class T>
T* visibleChild(QWidget& root) {
    for (T* found : root.findChildren<T*>()) {
        if (found->isVisible()) return found;
    }
    return nullptr;
}

// ---- The children ---------------------------------------------------------------------------------

// The data folder (KORTIVA_HOME is set): the terminal provisioned offline, the demo shop's staff
// list as the user sync stores it, the catalogue as a full pull writes it.
int prepare(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    nameApplication();
    kv::fake::DemoShop shop = kv::fake::DemoShop::demo();
    auto store = kv::SodiumFileStore::openDefault();
    QString record = QString::fromStdString(shop.terminal.dump());
    QTextStream in(&record);
    QString said;
    QTextStream told(&said);
    // Port 1 on loopback: nobody listens, so the terminal works offline.
    if (kv::runProvisionCommand({QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:1")}, in, told,
                                told, *store) != 0) {
        std::fprintf(stderr, "provisioning failed: %s\n", qUtf8Printable(said));
        return 1;
    }
    QList<kv::UserDto> users;
    for (kv::Json user : shop.collection("users")) {
        user.erase("password_hash");
        users.append(kv::UserDto::fromJson(user));
    }
    kv::AuthLocalDataSourceImpl(store).cacheUsers(users);

    kv::PosDatabase database(kv::PosDatabase::defaultPath());
    auto worker = database.openWorkerConnection();
    const std::string reply = kv::bench::catalogueReply({.products = gProducts});
    kv::CatalogPullReader::import(std::string_view(reply), *worker, kv::db::CatalogWriter::Mode::Replace);
    return 0;
}

// The terminal as main() starts it (but for its lock on the database), then the cashier's steps. `prime`: the first start, which opens
// the register and stops once the grid shows.
int runTerminal(int argc, char** argv, bool prime) {
    ::umask(077);
    say("main_ns", static_cast<double>(nowNs()));
    QApplication app(argc, argv);
    say("qapp_ns", static_cast<double>(nowNs()));
    nameApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("Kortiva POS"));
    // The services go before the application object, after the window. (The program's lock on the
    // database is left out: one start runs at a time here, and BM_FirstPaint's program takes it.)
    struct ResetLocator {
        ~ResetLocator() { kv::sl().reset(); }
    } resetLocator;
    kv::MainWindow window;
    kv::stampFirstPaint(window);
    auto startup = kv::startApplication(window);
    qint64 built = 0;
    gWatch = [&built] {
        if (built == 0 && kv::sl().isRegistered<kv::PosDatabase>() &&
            kv::sl().get<kv::PosDatabase>()->productSearch().warm()) {
            built = nowNs();
        }
    };
    const auto fail = [](const char* step) {
        std::fprintf(stderr, "the terminal did not get there: %s\n", step);
        return 1;
    };

    kv::UserSelectionScreen* users = nullptr;
    if (!waitFor([&] {
            return (users = visibleChild<kv::UserSelectionScreen>(window)) && users->users()->rowCount() > 0;
        }))
        return fail("the user selection with its users");
    say("users_ns", static_cast<double>(nowNs()));
    for (const kv::User& user : users->users()->users()) {
        if (user.name == QLatin1String(kCashier)) users->showPinDialog(user);
    }
    kv::PinEntryDialog* pin = nullptr;
    if (!waitFor([&] { return (pin = visibleChild<kv::PinEntryDialog>(window)) != nullptr; }, 10000))
        return fail("the PIN dialog");
    say("pin_ns", static_cast<double>(nowNs()));
    QTest::keyClicks(pin, QString::fromLatin1(kPin));

    kv::ProductGrid* grid = nullptr;
    std::shared_ptr<kv::CatalogBloc> catalog;
    const auto gridShows = [&] {
        if (!grid) grid = visibleChild<kv::ProductGrid>(window);
        if (grid && !catalog) catalog = kv::ui::lookup<kv::CatalogBloc>(grid);
        return grid && catalog && grid->showsGrid() && !catalog->state().loading &&
               !catalog->state().products.empty();
    };
    if (prime) {
        if (!waitFor([&] { return visibleChild<kv::OpenRegisterScreen>(window) || gridShows(); }))
            return fail("the open-register form or the grid");
        if (auto* open = visibleChild<kv::OpenRegisterScreen>(window)) {
            open->form()->amountField()->setText(QStringLiteral("200"));
            QTest::mouseClick(open->form()->openButton(), Qt::LeftButton);
        }
    }
    if (!waitFor(gridShows)) return fail("the grid's first page");
    say("grid_ns", static_cast<double>(nowNs()));
    if (prime) return 0;

    auto* row = visibleChild<kv::SellingRow>(window);
    if (!row) return fail("the selling row");
    kv::ui::TextField* search = row->topBar()->searchField();
    search->setFocus();
    say("typed_ns", static_cast<double>(nowNs()));
    QTest::keyClicks(search, QString::fromLatin1(kWord));
    if (!waitFor([&] {
            const kv::CatalogState& s = catalog->state();
            return s.searchQuery == QLatin1String(kWord) && !s.loading && !s.products.empty();
        }))
        return fail("the search's first page");
    say("found_ns", static_cast<double>(nowNs()));
    // The whole count: the first page may come before it (its total then counts that page alone).
    const auto counted = [&] {
        const kv::CatalogState& s = catalog->state();
        return s.productCount > static_cast<std::int64_t>(s.products.size());
    };
    if (waitFor(counted, 60000)) say("counted_ns", static_cast<double>(nowNs()));
    say("count", static_cast<double>(catalog->state().productCount));

    // Steady: the search index built (it builds on a worker when the selling screen opens) and a
    // second more for anything else that start-up began.
    waitFor([&] { return built != 0; }, 60000);
    say("built_ns", static_cast<double>(built));
    QTest::qWait(1000);
    const auto [rss, peak] = memoryMiB();
    say("rss_MiB", rss);
    say("peak_rss_MiB", peak);
    std::fflush(stdout);
    return 0;
}

// ---- The benchmarks -------------------------------------------------------------------------------

QString gHome;  // the prepared KORTIVA_HOME

QString selfPath() {
    return QCoreApplication::applicationFilePath();
}

// Drops the data folder's files from the page cache.
void evictDataFiles() {
    QDirIterator it(gHome, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = it.next().toLocal8Bit();
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

QProcessEnvironment childEnvironment(const QString& stamp) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORTIVA_HOME"), gHome);
    env.insert(QStringLiteral("KORTIVA_FIRST_PAINT_STAMP"), stamp);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), "offscreen");
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.info=false"));
    return env;
}

qint64 readStamp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

using Figures = std::map<std::string, double>;

// Starts `program` with `arguments`; gives its figures (times in ms from the start), or none when it
// failed. The terminal program itself runs until it has painted, and a little more, then is stopped.
std::optional<Figures> startOnce(const QString& program, const QStringList& arguments, bool cold,
                                 bool stopAfterPaint) {
    if (cold) evictDataFiles();
    const QString stamp = QDir(gHome).filePath(QStringLiteral("../first_paint_stamp"));
    QFile::remove(stamp);
    QProcess child;
    child.setProcessEnvironment(childEnvironment(stamp));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 started = nowNs();
    child.start(program, arguments);
    if (!child.waitForStarted(10000)) return std::nullopt;
    if (stopAfterPaint) {
        QElapsedTimer waited;
        waited.start();
        while (readStamp(stamp) == 0 && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
            QThread::usleep(500);
        }
        // Start-up goes on after the paint: let it end before the program is stopped.
        QThread::msleep(1500);
        child.terminate();
        if (!child.waitForFinished(10000)) {
            child.kill();
            child.waitForFinished(10000);
        }
    } else if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        return std::nullopt;
    }
    Figures figures;
    const qint64 painted = readStamp(stamp);
    if (painted == 0) return std::nullopt;
    figures["first_paint_ms"] = static_cast<double>(painted - started) / 1e6;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq < 0) continue;
        const std::string key = line.left(eq).toStdString();
        const double value = line.mid(eq + 1).toDouble();
        if (key.ends_with("_ns")) {
            figures[key.substr(0, key.size() - 3) + "_ms"] = (value - static_cast<double>(started)) / 1e6;
        } else {
            figures[key] = value;
        }
    }
    if (figures.count("pin_ms") && figures.count("grid_ms")) {
        figures["signin_to_grid_ms"] = figures["grid_ms"] - figures["pin_ms"];
    }
    if (figures.count("typed_ms") && figures.count("found_ms")) {
        figures["search_ms"] = figures["found_ms"] - figures["typed_ms"];
    }
    if (figures.count("typed_ms") && figures.count("counted_ms")) {
        figures["search_count_ms"] = figures["counted_ms"] - figures["typed_ms"];
    }
    return figures;
}

struct Kind {
    const char* name;
    QString program;
    QStringList arguments;
    bool stopAfterPaint;
};

void run(benchmark::State& state, const Kind& kind, bool cold) {
    static std::map<std::string, bool> warmed;
    if (!cold && !warmed[kind.name]) {
        warmed[kind.name] = true;
        startOnce(kind.program, kind.arguments, false, kind.stopAfterPaint);  // fills the page cache
    }
    for (auto _ : state) {
        const auto figures = startOnce(kind.program, kind.arguments, cold, kind.stopAfterPaint);
        if (!figures) {
            state.SkipWithError("the start failed");
            return;
        }
        state.SetIterationTime(figures->at("first_paint_ms") / 1e3);
        for (const auto& [key, value] : *figures) state.counters[key] = value;
    }
    state.counters["products"] = gProducts;
    state.counters["load_1min"] = [] {
        double load[1] = {0};
        return getloadavg(load, 1) == 1 ? load[0] : -1;
    }();
}

void registerBenchmarks() {
    const QString products = QStringLiteral("--products=%1").arg(gProducts);
    static const std::vector<Kind> kinds = {
        {"BM_FirstPaint", QDir(QCoreApplication::applicationDirPath()).filePath("kortiva-pos"), {}, true},
        {"BM_SellingScreen", selfPath(), {QStringLiteral("--child=terminal"), products}, false},
        {"BM_Bare", QDir(QCoreApplication::applicationDirPath()).filePath("startup_bare"), {}, false},
    };
    for (const Kind& kind : kinds) {
        for (const bool cold : {false, true}) {
            const std::string name = std::string(kind.name) + (cold ? "/cold" : "/warm");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&kind, cold](benchmark::State& s) { run(s, kind, cold); })
                ->Iterations(1)
                ->Repetitions(5)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// Prepares the data folder in `folder` unless it is there, then has the cashier open the register.
bool prepareFolder(const QString& folder) {
    gHome = QDir(folder).filePath(QStringLiteral("startup_%1/home").arg(gProducts));
    const QString ready = QDir(gHome).filePath(QStringLiteral("../ready"));
    if (QFile::exists(ready)) return true;
    QDir(gHome).removeRecursively();
    QDir().mkpath(gHome);
    std::fprintf(stderr, "preparing %d products in %s\n", gProducts, qUtf8Printable(gHome));
    QProcess child;
    child.setProcessEnvironment(
        childEnvironment(QDir(gHome).filePath(QStringLiteral("../first_paint_stamp"))));
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString products = QStringLiteral("--products=%1").arg(gProducts);
    for (const char* step : {"--child=prepare", "--child=prime"}) {
        child.start(selfPath(), {QString::fromLatin1(step), products});
        if (!child.waitForFinished(900000) || child.exitCode() != 0) {
            std::fprintf(stderr, "%s failed\n", step);
            return false;
        }
    }
    QFile marker(ready);
    return marker.open(QIODevice::WriteOnly);
}

}  // namespace

int main(int argc, char** argv) {
    std::string child;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--products=", 11) == 0) {
            gProducts = std::atoi(argv[i] + 11);
        } else if (std::strncmp(argv[i], "--dir=", 6) == 0) {
            gDir = argv[i] + 6;
        } else if (std::strncmp(argv[i], "--child=", 8) == 0) {
            child = argv[i] + 8;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (child == "prepare") return prepare(argc, argv);
    if (child == "prime") return runTerminal(argc, argv, true);
    if (child == "terminal") return runTerminal(argc, argv, false);

    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    if (!prepareFolder(gDir.empty() ? temporary.path() : QString::fromStdString(gDir))) return 1;
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
