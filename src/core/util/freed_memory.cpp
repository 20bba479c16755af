#include "core/util/freed_memory.h"

#include <QCoreApplication>
#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kv {

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // The allocator's own starting bar (128 KiB), held there.
    static const bool kept = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    (void)kept;
#endif
}

namespace {

// One thread frees what is given, in order; it lives as long as the process (frees may still be
// waiting at exit, and what they hold stays reachable until then).
QThreadPool& freeing() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

}  // namespace

void freeAside(std::function<void()> release) {
    if (!release) return;
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
        release();
        return;
    }
    freeing().start(std::move(release));
}

}  // namespace kv
