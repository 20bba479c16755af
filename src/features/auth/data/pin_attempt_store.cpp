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
    if (!all.is_object()) {
        qCWarning(lcPinAttempts) << "stored wrong-PIN counts unreadable; starting again";
        return Json::object();
    }
    return all;
}

}  // namespace

PinAttemptStore::PinAttemptStore(std::shared_ptr<SecureStore> store, std::shared_ptr<Clock> clock)
    : store_(std::move(store)), clock_(std::move(clock)) {}

PinAttempts PinAttemptStore::attempts(std::int64_t userId) {
    const Json all = readAll(*store_);
    const Json* record = json::valueAt(all, std::to_string(userId));
    if (!record || !record->is_object()) return {};
    // A count or time of the wrong kind counts as none: the stored counts only ever hold integers.
    PinAttempts a;
    if (const Json* f = json::valueAt(*record, "failures")) {
        if (auto failures = json::asInteger(*f); failures && *failures >= 0 && *failures <= 1'000'000)
            a.failures = static_cast<int>(*failures);
    }
    if (const Json* u = json::valueAt(*record, "lockedUntil")) {
        if (auto until = json::asInteger(*u)) a.lockedUntil = QDateTime::fromMSecsSinceEpoch(*until, Qt::UTC);
    }
    return a;
}

PinAttempts PinAttemptStore::recordFailure(std::int64_t userId) {
    PinAttempts a = attempts(userId);
    a.failures += 1;
    const auto wait = PinLockoutPolicy::waitAfter(a.failures);
    if (wait.count() > 0) a.lockedUntil = clock_->now().addSecs(wait.count());
    Json all = readAll(*store_);
    Json record = {{"failures", a.failures}};
    if (a.lockedUntil) record["lockedUntil"] = a.lockedUntil->toMSecsSinceEpoch();
    all[std::to_string(userId)] = record;
    store_->write(QString::fromLatin1(kPinAttemptsKey), QString::fromStdString(all.dump()));
    return a;
}

void PinAttemptStore::reset(std::int64_t userId) {
    Json all = readAll(*store_);
    if (all.erase(std::to_string(userId)) == 0) return;
    store_->write(QString::fromLatin1(kPinAttemptsKey), QString::fromStdString(all.dump()));
}

}  // namespace kv
