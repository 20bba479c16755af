#pragma once

#include <coroutine>
#include <vector>

namespace kv::test {

// A point where a scripted call waits until the test lets it go on.
class Gate {
public:
    auto wait() {
        struct Awaiter {
            Gate& gate;
            bool await_ready() const { return gate.open_; }
            void await_suspend(std::coroutine_handle<> h) { gate.waiting_.push_back(h); }
            void await_resume() const {}
        };
        return Awaiter{*this};
    }
    void close() { open_ = false; }
    void release() {
        open_ = true;
        auto waiting = std::move(waiting_);
        for (auto h : waiting) h.resume();
    }
    bool hasWaiters() const { return !waiting_.empty(); }

private:
    bool open_ = true;
    std::vector<std::coroutine_handle<>> waiting_;
};

}  // namespace kv::test
