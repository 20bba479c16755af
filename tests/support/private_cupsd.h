#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kv::test {

// A CUPS scheduler of the test's own: its configuration, state, spool and logs in a temporary
// folder, listening only on a local socket there, so nothing of the machine's printing setup is
// read or changed. Queues are made with lpadmin against it. Works as root (the scheduler then runs
// filters and backends as its default user, so the folder is opened to others) and as a plain user.
class PrivateCupsd {
public:
    // `extraConfig`: lines added to the scheduler's own configuration (a size limit, a policy).
    explicit PrivateCupsd(const QString& extraConfig = {});
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Whether the scheduler runs; `error()` says why not.
    bool running() const { return running_; }
    const QString& error() const { return error_; }

    // What libcups is given as the server: the path of the scheduler's socket.
    QByteArray server() const;

    // Runs one of the CUPS administration commands (lpadmin, cupsdisable, cupsreject, ...) against
    // this scheduler; gives whether it exited with 0. Its output lands in `lastOutput()`.
    bool admin(const QString& program, const QStringList& arguments);
    const QString& lastOutput() const { return lastOutput_; }

    // A raw queue (no filters) sending its jobs to `deviceUri`, enabled and accepting jobs.
    bool addRawQueue(const QString& name, const QString& deviceUri);

    // How many requests the scheduler has answered so far (from its access log).
    int requestCount() const;

private:
    bool start(const QString& extraConfig);
    QString path(const QString& relative) const;

    QTemporaryDir dir_;
    QProcess process_;
    bool running_ = false;
    QString error_;
    QString lastOutput_;
};

}  // namespace kv::test
