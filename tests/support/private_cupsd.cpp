/*
 * Builds a complete CUPS setup in a temporary folder, has cupsd check the configuration, then runs
 * it and waits until its socket accepts a connection. All of this happens in the constructor, and
 * the first step that fails leaves its reason in `error_` and ends the start. Afterwards the
 * administration commands reach the scheduler through that same socket, and the request count is
 * read from the access log in the folder.
 */
#include "private_cupsd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>

#include <sys/prctl.h>
#include <sys/stat.h>

#include <unistd.h>
#include <csignal>

namespace kv::test {
namespace {

bool writeFile(const QString& file, const QString& text) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return out.write(text.toUtf8()) >= 0;
}

// The administration commands live in /usr/sbin on Debian, which a plain user's PATH may lack.
QString findProgram(const QString& name) {
    // The user's own PATH comes first; the system folders are searched only when it has no such
    // program.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

}  // namespace

PrivateCupsd::PrivateCupsd(const QString& extraConfig)
    : dir_(QDir::tempPath() + QStringLiteral("/kv-cupsd-XXXXXX")) {
    running_ = start(extraConfig);
}

PrivateCupsd::~PrivateCupsd() {
    // The process is stopped here, before the members go, since the scheduler works in the folder
    // that `dir_` deletes. It gets five seconds to end by itself, then it is killed.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }
}

QString PrivateCupsd::path(const QString& relative) const {
    return dir_.filePath(relative);
}

QByteArray PrivateCupsd::server() const {
    return QFile::encodeName(path(QStringLiteral("cups.sock")));
}

bool PrivateCupsd::start(const QString& extraConfig) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        error_ = QStringLiteral("cupsd is not installed");
        return false;
    }
    // As root the scheduler hands jobs to its backends as an unprivileged user, who must reach the
    // spool through this folder.
    if (::geteuid() == 0) ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    for (const char* sub : {"conf", "state", "spool", "spool/tmp", "log", "cache"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));

    const QString files =
        QStringLiteral(
            "ServerRoot %1/conf\nStateDir %1/state\nRequestRoot %1/spool\nCacheDir %1/cache\n"
            "TempDir %1/spool/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
            "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
            "FileDevice No\n")
            .arg(dir_.path());
    // The two-argument arg() fills both places in one pass, so a "%1" inside `extraConfig` stays
    // as written. The extra lines land after the policy block, at the top level of the file.
    const QString conf =
        QStringLiteral(
            "Listen %1/cups.sock\nBrowsing No\nIdleExitTimeout 0\nWebInterface No\n"
            "DefaultAuthType None\nLogLevel warn\nAccessLogLevel all\nErrorPolicy abort-job\n"
            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n%2\n")
            .arg(dir_.path(), extraConfig);
    if (!writeFile(path(QStringLiteral("conf/cups-files.conf")), files) ||
        !writeFile(path(QStringLiteral("conf/cupsd.conf")), conf)) {
        error_ = QStringLiteral("cannot write the configuration");
        return false;
    }
    const QStringList configArgs{QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                                 QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf"))};

    // A trial run with the same two files: a bad line in `extraConfig` ends here with cupsd's own
    // message in `error_`, whereas the real run's output goes to a file.
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(cupsd, QStringList{QStringLiteral("-t")} + configArgs);
    if (!check.waitForFinished(10000) || check.exitCode() != 0) {
        error_ = QStringLiteral("cupsd -t failed: ") + QString::fromLocal8Bit(check.readAll());
        return false;
    }

    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(path(QStringLiteral("log/stdout")));
    // The scheduler ends with the test program, also when the program never destroys this object
    // (a scheduler shared by a whole test program) or dies.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // `-f` keeps the scheduler in the foreground, so `process_` is the scheduler itself and its
    // state and signals are the real ones. The death signal set above follows the thread that
    // makes this call, so that thread must live as long as the scheduler is needed.
    process_.start(cupsd, QStringList{QStringLiteral("-f")} + configArgs);
    if (!process_.waitForStarted(5000)) {
        error_ = QStringLiteral("cupsd did not start");
        return false;
    }
    // Ready once its socket takes connections.
    for (int i = 0; i < 200; ++i) {
        // Each round uses a new socket. While nothing listens the connection fails at once, so 200
        // rounds of 25 ms give about 5 seconds; if every connection also used its full 50 ms, it
        // would be 15. A scheduler that has already exited ends the wait early.
        QLocalSocket probe;
        probe.connectToServer(QString::fromLocal8Bit(server()));
        if (probe.waitForConnected(50)) return true;
        if (process_.state() == QProcess::NotRunning) break;
        QThread::msleep(25);
    }
    error_ = QStringLiteral("cupsd did not open its socket");
    return false;
}

bool PrivateCupsd::admin(const QString& program, const QStringList& arguments) {
    const QString executable = findProgram(program);
    if (executable.isEmpty()) {
        lastOutput_ = program + QStringLiteral(" is not installed");
        return false;
    }
    QProcess command;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set only in the command's environment, so the test program's own is unchanged.
    env.insert(QStringLiteral("CUPS_SERVER"), QString::fromLocal8Bit(server()));
    command.setProcessEnvironment(env);
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(executable, arguments);
    const bool done = command.waitForFinished(15000);
    lastOutput_ = QString::fromLocal8Bit(command.readAll());
    // A command still running after 15 seconds counts as failed, and so does one that crashed,
    // whose exit code alone would tell nothing.
    return done && command.exitStatus() == QProcess::NormalExit && command.exitCode() == 0;
}

bool PrivateCupsd::addRawQueue(const QString& name, const QString& deviceUri) {
    // The order matters to lpadmin: `-E` after `-p` enables the queue and makes it accept jobs,
    // while before it the option asks for encryption.
    return admin(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), deviceUri});
}

int PrivateCupsd::requestCount() const {
    QFile log(path(QStringLiteral("log/access_log")));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    // One line per request, as the configuration logs all of them. The commands run by admin()
    // count too, so compare the counts before and after a step. A log that cannot be opened counts
    // as 0.
    return static_cast<int>(log.readAll().count('\n'));
}

}  // namespace kv::test
