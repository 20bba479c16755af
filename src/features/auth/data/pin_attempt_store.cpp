#include "features/auth/data/pin_attempt_store.h"

#include <QLoggingCategory>

#include "core/json/json.h"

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
    const auto it = all.find(std::to_string(userId));
    if (it == all.end() || !it->is_object()) return {};
    PinAttempts a;
    if (auto f = it->find("failures"); f != it->end() && f->is_number_integer()) a.failures = f->get<int>();
    if (auto u = it->find("lockedUntil"); u != it->end() && u->is_number_integer())
        a.lockedUntil = QDateTime::fromMSecsSinceEpoch(u->get<qint64>(), Qt::UTC);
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
