/*
 * Starts a dbus-daemon and takes its address from the first line it prints; a missing program or a
 * wait that runs out leaves the address empty. `--nofork` keeps the daemon the direct child that
 * the destructor terminates.
 */
#include "private_bus.h"

#include <QStandardPaths>

namespace kv::test {

PrivateBus::PrivateBus() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) return;
    process_.start(
        daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                 QStringLiteral("--address=unix:path=") + dir_.filePath(QStringLiteral("bus"))});
    if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(5000)) return;
    address_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    process_.terminate();
    process_.waitForFinished(5000);
}

}  // namespace kv::test
