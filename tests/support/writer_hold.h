#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/cache/local_json_cache.h"

namespace kv::test {

// The list cache's writer thread held by a change of the named list that waits until let go (or,
// should the caller's thread wait on the writer instead, until ten seconds have passed). While it
// holds, no change of any list is made and every read of that list waits: what a call does on the
// caller's thread meanwhile never reads or writes the file.
class WriterHold {
public:
    explicit WriterHold(const QString& name) : state_(std::make_shared<State>()) {
        LocalJsonCache::changeLater(name, [state = state_](const LocalJsonCache::ListFile&) {
            std::unique_lock lock(state->mutex);
            state->changed.wait_for(lock, std::chrono::seconds(10), [&] { return state->let; });
            state->over = true;
        });
    }
    ~WriterHold() { letGo(); }
    WriterHold(const WriterHold&) = delete;
    WriterHold& operator=(const WriterHold&) = delete;

    void letGo() {
        {
            const std::lock_guard lock(state_->mutex);
            state_->let = true;
        }
        state_->changed.notify_all();
    }
    // Whether it still holds: it was not let go, and has not run out (nobody waited on the writer).
    bool holding() const {
        const std::lock_guard lock(state_->mutex);
        return !state_->over;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool let = false, over = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace kv::test
