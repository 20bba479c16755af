/*
 * Starts a program with an adjusted environment and optional limits, feeds it its input, then
 * gathers what it printed and how it ended. The call blocks throughout, and starting and running
 * each get the full timeout.
 */
#include "child_process.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace kv::test {

ChildResult runChild(const QString& program, const QStringList& args, const ChildOptions& options) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options.home.isEmpty()) env.insert(QStringLiteral("KORTIVA_HOME"), options.home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    const auto limit = options.fileSizeLimit;
    const auto mask = options.umask;
    // Runs in the child between fork and exec; an ignored signal stays ignored across exec.
    process.setChildProcessModifier([limit, mask] {
        if (limit) {
            ::signal(SIGXFSZ, SIG_IGN);
            // The soft and hard limits are equal, so an unprivileged child cannot raise its bound
            // again.
            const rlimit bound{static_cast<rlim_t>(*limit), static_cast<rlim_t>(*limit)};
            ::setrlimit(RLIMIT_FSIZE, &bound);
        }
        if (mask) ::umask(*mask);
    });
    process.start(program, args);
    ChildResult result;
    if (!process.waitForStarted(options.timeoutMs)) {
        result.err = process.errorString();
        return result;
    }
    if (!options.input.isEmpty()) process.write(options.input);
    // Without this end of file, a program that reads its input to the end would keep waiting.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(options.timeoutMs);
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    // A crash or a timeout keeps the -1, yet the output read so far is still returned.
    if (finished && process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
    if (!finished) process.kill();
    return result;
}

}  // namespace kv::test
