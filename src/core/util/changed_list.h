#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/util/freed_memory.h"
#include "core/util/list_work.h"
#include "core/util/shared_list.h"

namespace kv {

// The list with `change` applied to a copy of it (a record replaced, added or removed). A long list
// is copied and changed on the list threads (core/util/list_work.h), since copying 100,000 documents holds a thread
// longer than a frame; a short one at once, on the caller's thread. `change` takes a
// std::vector<T>& and must be safe to run on another thread.
template <class T, class Change>
QCoro::Task<SharedList<T>> changedList(SharedList<T> list, Change change) {
    if (list.size() < kFreedAsideFrom) {
        std::vector<T> items = list.vector();
        change(items);
        co_return SharedList<T>(std::move(items));
    }
    auto promise = std::make_shared<QPromise<std::shared_ptr<SharedList<T>>>>();
    QFuture<std::shared_ptr<SharedList<T>>> made = promise->future();
    promise->start();
    startListWork([promise, list, change = std::move(change)]() mutable {
        try {
            std::vector<T> items = list.vector();
            change(items);
            promise->addResult(std::make_shared<SharedList<T>>(std::move(items)));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    const std::shared_ptr<SharedList<T>> changed = co_await made;
    co_return *changed;
}

// `change` made to the list `latest()` gives (as changedList). When `latest()` gives another list
// by the time the change is made (one published meanwhile), the change is made to that one instead.
template <class T, class Change>
QCoro::Task<SharedList<T>> changedLatest(std::function<SharedList<T>()> latest, Change change) {
    for (;;) {
        const SharedList<T> before = latest();
        SharedList<T> after = co_await changedList(before, change);
        if (latest().shared() == before.shared()) co_return after;
    }
}

}  // namespace kv
