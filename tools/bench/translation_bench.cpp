// The translation lookup against a bare hashed table of the same texts. Cold: the first lookup of a
// fresh process, which reads the three compiled translation files once; warm: every lookup after it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "core/i18n/app_translations.h"
#include "ratio_reporter.h"

namespace {

constexpr std::string_view kKeys[] = {"save", "doc_total_ttc", "select_your_profile", "label_price_ht",
                                      "no_such_key"};

void BM_Lookup(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        QString text = kv::AppTranslations::tr(kKeys[i++ % std::size(kKeys)], "fr");
        benchmark::DoNotOptimize(text);
    }
}

// What a good engineer would write by hand: one hashed map of the language's texts, English fallback,
// then the key itself.
void BM_Lookup_Bare(benchmark::State& state) {
    std::unordered_map<std::string_view, QString> french, english;
    for (std::string_view key : kv::AppTranslations::keys()) {
        french.emplace(key, kv::AppTranslations::tr(key, "fr"));
        english.emplace(key, kv::AppTranslations::tr(key, "en"));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string_view key = kKeys[i++ % std::size(kKeys)];
        QString text;
        if (auto it = french.find(key); it != french.end()) {
            text = it->second;
        } else if (auto e = english.find(key); e != english.end()) {
            text = e->second;
        } else {
            text = QString::fromUtf8(key.data(), qsizetype(key.size()));
        }
        benchmark::DoNotOptimize(text);
    }
}

BENCHMARK(BM_Lookup);
BENCHMARK(BM_Lookup_Bare);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QElapsedTimer cold;
    cold.start();
    benchmark::DoNotOptimize(kv::AppTranslations::tr("save", "fr"));
    std::printf("cold first lookup (reads the three translation files): %.2f ms\n",
                cold.nsecsElapsed() / 1e6);
    benchmark::Initialize(&argc, argv);
    kv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("lookup / bare: %.2f\n", reporter.times["BM_Lookup"] / reporter.times["BM_Lookup_Bare"]);
    return 0;
}
