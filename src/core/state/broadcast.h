#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kv {

// A listener registration. Cancels itself when destroyed, so a screen that holds one as a member
// stops listening when it goes away. Safe to outlive the stream it came from.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto c = std::exchange(cancel_, nullptr)) c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// A synchronous multi-listener stream of values. Listeners run in the order they subscribed; a
// listener removed while a value is being delivered is not called for it any more.
template <class T>
class Broadcast {
public:
    using Listener = std::function<void(const T&)>;

    Broadcast() : slots_(std::make_shared<Slots>()) {}
    Broadcast(const Broadcast&) = delete;
    Broadcast& operator=(const Broadcast&) = delete;

    [[nodiscard]] Subscription listen(Listener fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        slots_->entries.push_back(entry);
        std::weak_ptr<Slots> weak = slots_;
        return Subscription([weak, entry] {
            entry->alive = false;
            if (auto s = weak.lock()) std::erase(s->entries, entry);
        });
    }

    void emit(const T& value) {
        auto snapshot = slots_->entries;  // listeners may subscribe or cancel while we deliver
        auto keep = slots_;
        for (const auto& entry : snapshot) {
            if (entry->alive) entry->fn(value);
        }
    }

    // Drops every listener; later emits reach nobody.
    void clear() {
        for (auto& entry : slots_->entries) entry->alive = false;
        slots_->entries.clear();
    }

    std::size_t listenerCount() const { return slots_->entries.size(); }

private:
    struct Entry {
        Listener fn;
        bool alive;
    };
    struct Slots {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<Slots> slots_;
};

}  // namespace kv
