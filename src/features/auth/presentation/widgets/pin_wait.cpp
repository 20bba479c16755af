#include "features/auth/presentation/widgets/pin_wait.h"

#include "features/auth/domain/entities/pin_lockout.h"

namespace kv {

PinWait::PinWait(std::shared_ptr<Clock> clock, Changed changed)
    : clock_(std::move(clock)), changed_(std::move(changed)) {}

void PinWait::start(const QDateTime& retryAt) {
    retryAt_ = retryAt;
    active_ = clock_->now() < retryAt_;
    timer_ = active_ ? clock_->periodic(std::chrono::seconds(1), [this] { tick(); }) : TimerHandle();
    changed_();
}

void PinWait::tick() {
    if (clock_->now() >= retryAt_) {
        active_ = false;
        timer_.cancel();
    }
    changed_();
}

QString PinWait::text() const {
    return QStringLiteral("Too many wrong PINs. ") + PinLockedFailure::waitText(retryAt_, clock_->now());
}

}  // namespace kv
