#pragma once

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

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

// Runs the event loop until the task finishes and gives its result (or rethrows its error).
template <class T>
T await(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

// Runs the event loop until `done` holds or `timeoutMs` passes; gives whether it held.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs the event loop for a while.
void spin(int ms);

}  // namespace kv::test
