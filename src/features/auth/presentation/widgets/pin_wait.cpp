/*
 * Turns a wall-clock deadline into one on the machine's clock and calls changed_ at the start and
 * on each tick, so the owner can reread active() and text().
 */
#include "features/auth/presentation/widgets/pin_wait.h"

#include "core/i18n/app_translations.h"
#include "features/auth/domain/entities/pin_lockout.h"

#include <algorithm>

namespace kv {

PinWait::PinWait(std::shared_ptr<Clock> clock, Changed changed)
    : clock_(std::move(clock)), changed_(std::move(changed)) {}

void PinWait::start(const QDateTime& retryAt) {
    const qint64 left = std::max<qint64>(0, clock_->now().msecsTo(retryAt));
    // With 27 s left and 100 s since boot, the wait ends at 127 s. A deadline already past counts
    // as 0 and starts no timer.
    endsAt_ = clock_->machineTime().sinceBoot + std::chrono::milliseconds(left);
    active_ = left > 0;
    timer_ = active_ ? clock_->periodic(std::chrono::seconds(1), [this] { tick(); }) : TimerHandle();
    changed_();
}

void PinWait::tick() {
    if (clock_->machineTime().sinceBoot >= endsAt_) {
        // Cleared before changed_ runs, so the callback already sees the wait as over.
        active_ = false;
        timer_.cancel();
    }
    changed_();
}

QString PinWait::text() const {
    const auto left = std::max(std::chrono::milliseconds(0), endsAt_ - clock_->machineTime().sinceBoot);
    // The remaining time is added to the present wall time, so a changed wall clock cancels out.
    const QDateTime now = clock_->now();
    return kv::tr("pin_locked_message").arg(PinLockedFailure::waitText(now.addMSecs(left.count()), now));
}

}  // namespace kv
