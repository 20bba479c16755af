#pragma once

// The figures of a benchmark that times the terminal's way of doing something beside a bare way of
// doing the same work ("<kind>_bare"): warm, repeated in this process, and cold, each in a fresh
// process started as "<program> --cold <kind> <data file>".

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cold_runs.h"

namespace kv::bench {

inline void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The lines of stored order `id` as the benchmarks over stored orders write them: `lines` lines of
// 1, 2, … units (negative for a refund, `sign` −1), through a prepared kOrderLineInsert.
inline constexpr const char* kOrderLineInsert =
    "INSERT INTO order_items (order_id, product_id, variant_id, product_name, quantity, price, tax, "
    "discount) "
    "VALUES (?,?,?,?,?,?,?,?)";

inline void writeOrderLines(sqlite3* db, sqlite3_stmt* line, std::int64_t id, int lines, double sign) {
    for (int l = 0; l < lines; ++l) {
        const std::string name = "Product " + std::to_string((id * 7 + l) % 5000);
        sqlite3_bind_int64(line, 1, id);
        sqlite3_bind_int64(line, 2, (id * 7 + l) % 5000 + 1);
        sqlite3_bind_null(line, 3);
        sqlite3_bind_text(line, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(line, 5, sign * (l + 1));
        sqlite3_bind_double(line, 6, 4.17);
        sqlite3_bind_double(line, 7, 0.69);
        sqlite3_bind_double(line, 8, 0);
        check(sqlite3_step(line), db, "line");
        sqlite3_reset(line);
    }
}

inline void expect(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

inline std::string columnText(sqlite3_stmt* s, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

// The largest gap between the ticks of a 1 ms timer on this thread while `start` runs something
// elsewhere and until `finished` says it is over: how long the window's thread would have frozen.
inline double largestGap(const std::function<void()>& start, const std::function<bool()>& finished) {
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QElapsedTimer since;
    double gap = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        gap = std::max(gap, static_cast<double>(since.nsecsElapsed()) / 1e6);
        since.restart();
        if (finished()) loop.quit();
    });
    tick.start();
    since.start();
    start();
    loop.exec();
    return gap;
}

template <class F>
double timed(F&& f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

class PairedFigures {
public:
    // Each kind with the label it is printed under.
    using Kinds = std::vector<std::pair<std::string, std::string>>;

    PairedFigures(Kinds kinds, std::function<double(const std::string&)> runOnce,
                  std::function<int(const std::string&)> iterations)
        : kinds_(std::move(kinds)), runOnce_(std::move(runOnce)), iterations_(std::move(iterations)) {}

    // Registers a warm benchmark for each kind and its bare way.
    void registerWarm() {
        for (const auto& [kind, label] : kinds_) {
            for (const std::string& k : {kind, kind + "_bare"}) {
                benchmark::RegisterBenchmark(("BM_" + k).c_str(),
                                             [this, k](benchmark::State& state) {
                                                 for (auto _ : state) {
                                                     const double ms = runOnce_(k);
                                                     warm_[k].push_back(ms);
                                                     state.SetIterationTime(ms / 1000);
                                                 }
                                             })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(iterations_(k));
            }
        }
    }

    // Prints the table of medians: warm, bare, cold and bare cold for each kind.
    void print(const char* title, int labelWidth, const QString& program, const QString& path) {
        std::printf("\n%-*s %10s %10s %10s %10s\n", labelWidth, title, "warm", "bare", "cold", "bare cold");
        for (const auto& [kind, label] : kinds_) {
            const double cold = coldMedian(program, path, kind);
            const double bareCold = coldMedian(program, path, kind + "_bare");
            std::printf("%-*s %10.3f %10.3f %10.3f %10.3f\n", labelWidth, label.c_str(), median(warm_[kind]),
                        median(warm_[kind + "_bare"]), cold, bareCold);
        }
    }

private:
    static double coldMedian(const QString& program, const QString& path, const std::string& kind) {
        return medianCold(program, {QStringLiteral("--cold"), QString::fromStdString(kind), path}, 300000);
    }

    Kinds kinds_;
    std::function<double(const std::string&)> runOnce_;
    std::function<int(const std::string&)> iterations_;
    std::map<std::string, std::vector<double>> warm_;
};

}  // namespace kv::bench
