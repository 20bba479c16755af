#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <optional>

namespace kv::test {

// How a child process is started.
struct ChildOptions {
    QString home;  // KORTIVA_HOME of the child; empty: not set
    std::optional<qint64>
        fileSizeLimit;  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored: larger writes fail with EFBIG
    std::optional<mode_t> umask;
    QByteArray input;  // written to its standard input, which is then closed
    int timeoutMs = 60'000;
};

struct ChildResult {
    int exitCode = -1;  // -1 when it crashed or did not finish in time
    QString out;
    QString err;
};

// Runs a program to its end (nothing of the test's own process is shared with it but the files).
ChildResult runChild(const QString& program, const QStringList& args, const ChildOptions& options = {});

}  // namespace kv::test
