// The terminal's start-up guard, in a process of its own: after it the process can leave no core
// dump (which would hold the token, the PINs and the store's key) and is not dumpable.
#include <gtest/gtest.h>

#include "child_process.h"

namespace {

TEST(ProcessGuardTest, AfterTheGuardTheProcessIsNotDumpableAndLeavesNoCoreFile) {
    const auto guarded = kv::test::runChild(QStringLiteral(KV_PROCESS_GUARD_PROBE), {"guard"});
    EXPECT_EQ(guarded.exitCode, 0) << guarded.err.toStdString();
    EXPECT_EQ(guarded.out.trimmed(), "dumpable 0 core 0 0");

    // Without it the same process is dumpable: the check sees the difference.
    const auto plain = kv::test::runChild(QStringLiteral(KV_PROCESS_GUARD_PROBE), {"none"});
    EXPECT_TRUE(plain.out.startsWith("dumpable 1 ")) << plain.out.toStdString();
}

}  // namespace
