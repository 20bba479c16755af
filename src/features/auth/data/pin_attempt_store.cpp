/*
 * Keeps wrong-PIN counts and waits for all users in one JSON object, so every change reads the
 * whole object, alters one user's entry and writes it all back. attempts() works out what is left
 * of a wait from the machine's clock and turns it into a wall-clock end for the caller.
 * recordFailure() builds on that count and stores a new wait, and reset() drops the entry.
 */
#include "features/auth/data/pin_attempt_store.h"

#include <QLoggingCategory>

#include "core/json/json_fields.h"

Q_LOGGING_CATEGORY(lcPinAttempts, "kortiva.auth.pin")

namespace kv {
namespace {

Json readAll(SecureStore& store) {
    const std::optional<QString> text = store.read(QString::fromLatin1(kPinAttemptsKey));
    if (!text) return Json::object();
    Json all = parseJsonOrDiscarded(text->toStdString());
    // Text that is not valid JSON comes back as a discarded value, which is no object either, so
    // this one test covers both cases.
    if (!all.is_object()) {
        qCWarning(lcPinAttempts) << "stored wrong-PIN counts unreadable; starting again";
        return Json::object();
    }
    return all;
}

}  // namespace

PinAttemptStore::PinAttemptStore(std::shared_ptr<SecureStore> store, std::shared_ptr<Clock> clock)
    : store_(std::move(store)), clock_(std::move(clock)) {}

namespace {

std::optional<std::int64_t> storedInteger(const Json& record, const char* key) {
    const Json* value = json::valueAt(record, key);
    return value ? json::asInteger(*value) : std::nullopt;
}

QString storedText(const Json& record, const char* key) {
    const Json* value = json::valueAt(record, key);
    return value ? json::asText(*value).value_or(QString()) : QString();
}

// The stored record of a wait that starts at `start` and lasts `length`.
void keepWait(Json& record, std::chrono::milliseconds length, const MachineTime& start,
              const QDateTime& now) {
    record["waitMs"] = length.count();
    record["boot"] = start.boot.toStdString();
    record["startedMs"] = start.sinceBoot.count();
    // attempts() falls back on this wall time only when the record has no positive "waitMs".
    record["lockedUntil"] = now.addMSecs(length.count()).toMSecsSinceEpoch();
}

}  // namespace

PinAttempts PinAttemptStore::attempts(std::int64_t userId) {
    Json all = readAll(*store_);
    const std::string id = std::to_string(userId);
    const Json* found = json::valueAt(all, id);
    if (!found || !found->is_object()) return {};
    // A reference into `all`, so that what keepWait changes below is part of the text written
    // back.
    Json& record = all[id];
    // A count or time of the wrong kind counts as none: the stored counts only ever hold integers.
    PinAttempts a;
    // The range check comes before the cast, so a huge stored number cannot overflow the int;
    // outside it the count stays 0.
    if (auto failures = storedInteger(record, "failures");
        failures && *failures >= 0 && *failures <= 1'000'000)
        a.failures = static_cast<int>(*failures);

    const QDateTime now = clock_->now();
    const MachineTime machine = clock_->machineTime();
    std::optional<std::chrono::milliseconds> left;
    if (const auto length = storedInteger(record, "waitMs"); length && *length > 0) {
        // For example, a length of 30000 started at 100000 leaves 18000 ms when the same boot's
        // clock reads 112000. A stored length above the longest wait is cut to it.
        const PinWaitRecord wait{
            .length = std::min<std::chrono::milliseconds>(std::chrono::milliseconds(*length),
                                                          PinLockoutPolicy::kLongestWait),
            .boot = storedText(record, "boot"),
            .startedAt = std::chrono::milliseconds(storedInteger(record, "startedMs").value_or(0))};
        const PinWaitLeft measured = pinWaitLeft(wait, machine);
        left = measured.left;
        // The new start must be stored: otherwise each later call would find the old boot again
        // and the wait would never run down.
        if (measured.restarted) {
            keepWait(record, wait.length, machine, now);
            store_->write(QString::fromLatin1(kPinAttemptsKey), QString::fromStdString(all.dump()));
        }
    } else if (const auto until = storedInteger(record, "lockedUntil")) {
        // A wait kept before waits were measured on the machine's clock: what its end leaves, never
        // more than the length its count gives.
        const qint64 toEnd = now.msecsTo(QDateTime::fromMSecsSinceEpoch(*until, Qt::UTC));
        // An end already past leaves 0, and with five failures an end two hours ahead still leaves
        // only 30 s.
        left = std::min<std::chrono::milliseconds>(std::chrono::milliseconds(std::max<qint64>(toEnd, 0)),
                                                   PinLockoutPolicy::waitAfter(a.failures));
    }
    // The end is worked out afresh from the time left, so it moves with the wall clock if that is
    // changed.
    if (left && left->count() > 0) a.lockedUntil = now.addMSecs(left->count());
    return a;
}

PinAttempts PinAttemptStore::recordFailure(std::int64_t userId) {
    PinAttempts a = attempts(userId);
    a.failures += 1;
    const auto wait = PinLockoutPolicy::waitAfter(a.failures);
    const QDateTime now = clock_->now();
    // Read only after attempts(), which may itself have written a restarted wait.
    Json all = readAll(*store_);
    // A fresh record replaces the old one, so no field of an earlier wait survives when the policy
    // asks for none.
    Json record = {{"failures", a.failures}};
    a.lockedUntil.reset();
    if (wait.count() > 0) {
        keepWait(record, wait, clock_->machineTime(), now);
        a.lockedUntil = now.addSecs(wait.count());
    }
    all[std::to_string(userId)] = record;
    store_->write(QString::fromLatin1(kPinAttemptsKey), QString::fromStdString(all.dump()));
    return a;
}

void PinAttemptStore::reset(std::int64_t userId) {
    Json all = readAll(*store_);
    // With no entry for this user nothing has changed, so the write is skipped.
    if (all.erase(std::to_string(userId)) == 0) return;
    store_->write(QString::fromLatin1(kPinAttemptsKey), QString::fromStdString(all.dump()));
}

}  // namespace kv
