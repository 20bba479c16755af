#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include "platform/printing/printing_system.h"

namespace kv::printing_detail {

// What the caller waits beyond the print's own time for the worker to say how it ended.
inline constexpr std::chrono::milliseconds kWorkerGrace{2000};

// What a print call on the worker thread came to.
struct WorkerOutcome {
    bool ok = true;
    PrintStage stage = PrintStage::open;
    QString detail;

    static WorkerOutcome failed(PrintStage stage, QString detail) {
        return {false, stage, std::move(detail)};
    }
};

// A wait in whole seconds, rounded up, as the messages give it.
inline QString wholeSeconds(std::chrono::milliseconds ms) {
    return QString::number((ms.count() + 999) / 1000);
}

// Runs `fn` on `pool` and gives its result on the awaiting thread, or nothing once `limit` has
// passed without one: the caller never waits longer than that, whatever the worker is stuck in. A
// worker that ends later has its result dropped; `fn` must bound its own work (it runs on to its
// end on the pool).
template <class R, class F>
QCoro::Task<std::optional<R>> onWorkerWithin(QThreadPool& pool, std::chrono::milliseconds limit, F fn) {
    struct Race {
        QPromise<std::optional<R>> promise;
        std::atomic<bool> decided{false};
        void decide(std::optional<R> result) {
            if (decided.exchange(true)) return;
            promise.addResult(std::move(result));
            promise.finish();
        }
    };
    auto race = std::make_shared<Race>();
    QFuture<std::optional<R>> future = race->promise.future();
    race->promise.start();
    pool.start([race, fn = std::move(fn)]() mutable { race->decide(fn()); });
    QTimer::singleShot(limit, [race] { race->decide(std::nullopt); });
    co_return co_await future;
}

}  // namespace kv::printing_detail
