/*
 * Sets two process-wide limits through the kernel, trying the second even when the first fails.
 */
#include "platform/process_guard.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace kv {

bool keepSecretsOutOfCoreDumps() {
    const rlimit none{0, 0};
    const bool noCore = ::setrlimit(RLIMIT_CORE, &none) == 0;
    const bool notDumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return noCore && notDumpable;
}

}  // namespace kv
