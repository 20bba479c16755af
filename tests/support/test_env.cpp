/*
 * Redirects the application's folders for a test and turns the calling thread's event loop by hand
 * while a test waits.
 */
#include "test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include "platform/app_paths.h"

namespace kv::test {

TempHome::TempHome() {
    AppPaths::setRootForTesting(dir_.path());
}
TempHome::~TempHome() {
    AppPaths::setRootForTesting({});
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Asking again skips the sleep once the events just handled fulfilled the condition;
        // `done` may thus run twice a round and must bear repeated calls.
        if (!done()) QThread::usleep(200);
    }
    return true;
}

void spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

}  // namespace kv::test
