// kv_process_guard_probe: reports whether this process may leave a core dump, after the terminal's
// start-up guard (with "guard") or without it.
//
//   kv_process_guard_probe guard|none   prints "dumpable <0|1> core <soft> <hard>"
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "platform/process_guard.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    if (std::strcmp(argv[1], "guard") == 0 && !kv::keepSecretsOutOfCoreDumps()) return 3;
    rlimit core{};
    ::getrlimit(RLIMIT_CORE, &core);
    std::printf("dumpable %d core %llu %llu\n", ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0),
                static_cast<unsigned long long>(core.rlim_cur),
                static_cast<unsigned long long>(core.rlim_max));
    return 0;
}
