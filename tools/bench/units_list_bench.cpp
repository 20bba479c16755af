// The units tab's list over 10,000 units, in the tab's own table model and search view (the same
// columns: name, code, base unit, conversion, status, actions), each figure beside the bare way to
// do the same work with a std::vector:
//
// - show: the list handed to the model through its search view (the rows' search keys made, the
//   rows mapped). Bare: a vector of the lower-cased name and code of each unit and a vector of every
//   row's index.
// - search: a new search text on the view (every row tested, the kept rows mapped). Bare: the
//   same lower-cased keys filtered by the lower-cased text into a vector of row indices.
// - search shown: the same with the units table on screen (1366 x 768) repainted, beside the same
//   bare filter (a vector has nothing to paint).
//
// Warm: Google Benchmark's loop in one process (each search alternates between two texts that keep
// about 1 % of the rows, so every iteration filters again); the median of the iterations is printed.
// Cold: the first show and the first search in a fresh process, the median of five child processes
// started by this program.
//
//   build/bin/units_list_bench             (build in Release or RelWithDebInfo)

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cold_runs.h"
#include "core/collections/record_table_model.h"
#include "core/ui/record_table_view.h"
#include "features/units/presentation/units_tab.h"
#include "ratio_reporter.h"

namespace {

using kv::bench::median;
using kv::bench::medianCold;
using kv::bench::msSince;

using kv::Unit;

constexpr int kRows = 10'000;
const QString kLanguage = QStringLiteral("en");

std::shared_ptr<const std::vector<Unit>> makeUnits(int seed) {
    static const char* en[] = {"Kilogram", "Gram", "Litre",  "Piece", "Box",
                               "Crate",    "Pack", "Bottle", "Tray",  "Sack"};
    static const char* fr[] = {"Kilogramme", "Gramme", "Litre",     "Pièce",   "Boîte",
                               "Caisse",     "Paquet", "Bouteille", "Plateau", "Sac"};
    auto rows = std::make_shared<std::vector<Unit>>();
    rows->reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int a = (i + seed) % 10;
        const int b = (i / 10) % 10;
        Unit u;
        u.id = i + 1;
        const std::string n = std::to_string(i);
        u.name = kv::Json{{"en", std::string(en[a]) + " " + en[b] + " " + n},
                          {"fr", std::string(fr[a]) + " " + fr[b] + " " + n},
                          {"ar", "وحدة " + n}};
        u.code = QStringLiteral("U%1").arg(i, 5, 10, QChar('0'));
        if (i % 3 && i > 0) {
            u.baseUnitId = i;
            u.baseUnitName = kv::Json{{"en", std::string(en[b])}, {"fr", std::string(fr[b])}};
            u.op = i % 2 ? QStringLiteral("*") : QStringLiteral("/");
            u.operatorValue = (i % 50) + 2;
        }
        u.isActive = i % 7 != 0;
        rows->push_back(std::move(u));
    }
    return rows;
}

// The units tab's model and search view, optionally on screen in the tab's table.
struct Kit {
    kv::RecordTableModel<Unit> model{kv::unitsColumns(kLanguage)};
    kv::RecordFilterProxy proxy;
    std::unique_ptr<kv::ui::RecordTableView> view;
    Kit() { proxy.setSourceModel(&model); }
    void show() {
        view = std::make_unique<kv::ui::RecordTableView>();
        view->setRecordModel(&proxy);
        view->resize(1366, 768);
        view->show();
        QCoreApplication::processEvents();
    }
};

// The bare way: the lower-cased keys in a vector, filtered into a vector of row indices.
struct Bare {
    std::shared_ptr<const std::vector<Unit>> rows;
    std::vector<QString> keys;
    std::vector<int> kept;
    void reset(std::shared_ptr<const std::vector<Unit>> list) {
        rows = std::move(list);
        keys.clear();
        keys.reserve(rows->size());
        for (const Unit& u : *rows)
            keys.push_back((kv::localizedName(u, kLanguage) + QChar(0x1F) + u.code).toLower());
        kept.resize(rows->size());
        for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = static_cast<int>(i);
    }
    void search(const QString& text) {
        const QString lowered = text.toLower();
        kept.clear();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].contains(lowered)) kept.push_back(static_cast<int>(i));
        }
    }
};

const QString kSearches[2] = {QStringLiteral("box crate"), QStringLiteral("litre bottle")};

std::map<std::string, std::vector<double>> samples;

// The units tab's list or the bare one, each step timed in milliseconds up to the rows being counted.
struct Timed {
    bool bare;
    Kit kit;
    Bare plain;

    double reset(const std::shared_ptr<const std::vector<Unit>>& list) {
        QElapsedTimer t;
        t.start();
        if (bare) {
            plain.reset(list);
            benchmark::DoNotOptimize(plain.kept.size());
        } else {
            kit.model.setRecords(list);
            benchmark::DoNotOptimize(kit.proxy.rowCount());
        }
        return msSince(t);
    }
    void show() {
        if (!bare) kit.show();
    }
    double search(const QString& text, bool shown) {
        QElapsedTimer t;
        t.start();
        if (bare) {
            plain.search(text);
            benchmark::DoNotOptimize(plain.kept.size());
        } else {
            kit.proxy.setSearchText(text);
            if (shown) kit.view->viewport()->repaint();
            benchmark::DoNotOptimize(kit.proxy.rowCount());
        }
        return msSince(t);
    }
};

void showBench(benchmark::State& state, bool bare) {
    Timed table{bare, {}, {}};
    const std::shared_ptr<const std::vector<Unit>> lists[2] = {makeUnits(0), makeUnits(1)};
    int i = 0;
    for (auto _ : state) {
        const double ms = table.reset(lists[i++ % 2]);
        state.SetIterationTime(ms / 1000);
        samples[bare ? "show_bare" : "show"].push_back(ms);
    }
}

void searchBench(benchmark::State& state, bool bare, bool shown) {
    Timed table{bare, {}, {}};
    table.reset(makeUnits(0));
    if (shown) table.show();
    std::string name = shown ? "search_shown" : "search";
    if (bare) name += "_bare";
    int i = 0;
    for (auto _ : state) {
        const double ms = table.search(kSearches[i++ % 2], shown);
        state.SetIterationTime(ms / 1000);
        samples[name].push_back(ms);
    }
}

// The first show, or the first search, of a fresh process (the list made first, untimed).
int runCold(const char* kind) {
    const auto list = makeUnits(0);
    Timed table{std::strstr(kind, "_bare") != nullptr, {}, {}};
    double ms = table.reset(list);
    if (std::strncmp(kind, "search", 6) == 0) {
        const bool shown = std::strncmp(kind, "search_shown", 12) == 0;
        if (shown) table.show();
        ms = table.search(kSearches[0], shown);
    }
    std::printf("%.4f\n", ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--cold") == 0) {
        const int rc = runCold(argv[2]);
        std::fflush(stdout);
        std::_Exit(rc);
    }

    for (const bool bare : {false, true}) {
        const std::string suffix = bare ? "_Bare" : "";
        benchmark::RegisterBenchmark(("BM_Show" + suffix).c_str(),
                                     [bare](benchmark::State& s) { showBench(s, bare); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Search" + suffix).c_str(),
                                     [bare](benchmark::State& s) { searchBench(s, bare, false); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_SearchShown", [](benchmark::State& s) { searchBench(s, false, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    kv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The shown search has no bare view: it stands beside the bare filter alone.
    samples["search_shown_bare"] = samples["search_bare"];
    std::printf("\n10,000 units, warm (one process; medians of the iterations)\n");
    const std::pair<const char*, const char*> rows[] = {
        {"show", "show: a list of 10,000 in the model"},
        {"search", "search: a new text (< 20 ms)"},
        {"search_shown", "search with the units table on screen"},
    };
    for (const auto& [name, label] : rows) {
        const double mine = median(samples[name]);
        const double bare = median(samples[std::string(name) + "_bare"]);
        std::printf("%-44s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, mine, bare,
                    bare > 0 ? mine / bare : 0);
    }
    std::printf("\n10,000 units, cold (the first in a fresh process; median of 5)\n");
    std::fflush(stdout);
    const QString self = QCoreApplication::applicationFilePath();
    for (const auto& [name, label] : rows) {
        const double mine = medianCold(self, name);
        const char* bareKind = std::strcmp(name, "search_shown") == 0 ? "search_bare" : nullptr;
        const double bare = medianCold(self, bareKind ? bareKind : (std::string(name) + "_bare").c_str());
        std::printf("%-44s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, mine, bare,
                    bare > 0 ? mine / bare : 0);
    }
    return 0;
}
