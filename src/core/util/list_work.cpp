#include "core/util/list_work.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kv {

namespace {

// How far below the window's thread the list threads run: a niceness of 3 gives such a thread
// about half the processor time of a thread of the usual 0 when both want the same processor.
constexpr int kBelowWindow = 3;

QThreadPool& listWork() {
    // Lives as long as the process; the work under way when the application ends is waited for
    // then, as the shared pool's is.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(QThread::idealThreadCount());
        if (QCoreApplication::instance()) qAddPostRoutine([] { listWork().waitForDone(); });
        return p;
    }();
    return *pool;
}

}  // namespace

// Linux sets a niceness per thread; elsewhere nothing changes.
void lowerThisThread() {
    thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
#if defined(Q_OS_LINUX)
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, getpriority(PRIO_PROCESS, thread) + kBelowWindow);
#endif
}

void startListWork(std::function<void()> job) {
    listWork().start([job = std::move(job)]() mutable {
        lowerThisThread();
        job();
    });
}

}  // namespace kv
