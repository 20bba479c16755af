#pragma once

#include <QString>
#include <QTemporaryDir>

#include <ostream>

#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kv::test {

// Points every standard folder of the application at a fresh temporary folder for the lifetime of
// the object, and restores nothing afterwards but the default root.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

namespace detail {
// QCoro's waitFor never returns when the task throws (its runner skips the loop's quit), so the
// error is caught here and rethrown once the loop is left.
template <class T>
QCoro::Task<std::optional<T>> capture(QCoro::Task<T> task, std::exception_ptr& error) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::nullopt;
}
inline QCoro::Task<bool> capture(QCoro::Task<void> task, std::exception_ptr& error) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return true;
}
}  // namespace detail

// Runs the event loop until the task finishes and gives its result (or rethrows its error).
template <class T>
T await(QCoro::Task<T>&& task) {
    std::exception_ptr error;
    auto result = QCoro::waitFor(detail::capture(std::move(task), error));
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// Runs the event loop until `done` holds or `timeoutMs` passes; gives whether it held. The default is
// generous: it returns as soon as `done` holds, and a loaded machine running the sanitised build with
// every test at once can take many seconds for what takes milliseconds alone. A test that expects
// something NOT to happen passes its own short timeout.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Runs the event loop for a while.
void spin(int ms);

// The connect and transfer time-outs of a test's HTTP client when the test is not about a time-out.
// The fake back office answers on the test's own thread, which a loaded machine running the
// sanitised build can keep from turning for a second or more: a short time-out would then fire
// although nothing is wrong. A test that needs a time-out to fire (a reply that hangs or trickles)
// sets a short one on a client of its own, or on its own fixture's client.
inline constexpr int kPatientTimeoutMs = 30'000;

}  // namespace kv::test
