#pragma once

#include <QDateTime>

#include <map>
#include <memory>

#include "core/time/clock.h"

namespace kv::test {

// A clock that moves only when told to. advance() fires the timers that fall due, in time order,
// each with now() set to its due time; it moves the machine's clock as much. setNow() sets the wall
// clock alone, as a user setting the time does; restartMachine() starts a new boot of the machine.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC));

    QDateTime now() const override { return now_; }
    MachineTime machineTime() const override { return {boot_, std::chrono::milliseconds(machineMs_)}; }
    TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> fn) override;
    TimerHandle periodic(std::chrono::milliseconds interval, std::function<void()> fn) override;

    void advance(std::chrono::milliseconds by);
    void setNow(QDateTime t) { now_ = std::move(t); }
    // The machine starts again: a new boot, its clock a minute into it.
    void restartMachine() {
        boot_ = QStringLiteral("boot-%1").arg(++boots_);
        machineMs_ = 60'000;
    }
    std::size_t pendingTimers() const { return timers_->size(); }

private:
    struct Timer {
        std::function<void()> fn;
        std::chrono::milliseconds interval;  // 0 for single shots
    };
    using Queue = std::multimap<std::pair<qint64, quint64>, std::shared_ptr<Timer>>;

    TimerHandle add(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                    std::function<void()> fn);

    QDateTime now_;
    QString boot_ = QStringLiteral("boot-0");
    int boots_ = 0;
    qint64 machineMs_ = 3'600'000;  // an hour after the machine started
    quint64 seq_ = 0;
    std::shared_ptr<Queue> timers_ = std::make_shared<Queue>();
};

}  // namespace kv::test
