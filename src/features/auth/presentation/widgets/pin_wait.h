#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>

#include <functional>
#include <memory>

#include "core/time/clock.h"

namespace kv {

// The wait after too many wrong PINs, as the PIN screens show it: until `retryAt` the entry is closed
// and the prompt counts the seconds down ("Too many wrong PINs. Try again in 27 s."), once a second.
// The count runs on the machine's own clock from the moment it starts: setting the wall clock meanwhile
// neither stretches nor cuts it short.
class PinWait {
public:
    using Changed = std::function<void()>;

    PinWait(std::shared_ptr<Clock> clock, Changed changed);

    void start(const QDateTime& retryAt);
    bool active() const { return active_; }
    // The countdown line while waiting.
    QString text() const;

private:
    void tick();

    std::shared_ptr<Clock> clock_;
    Changed changed_;
    std::chrono::milliseconds endsAt_{0};  // on the machine's clock
    bool active_ = false;
    TimerHandle timer_;
};

}  // namespace kv
