#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kv::test {

// A D-Bus message bus of the test's own (dbus-daemon on a socket in a temporary folder), so that
// nothing of the machine's buses is used. `address()` is empty when no bus could be started.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString address_;
};

}  // namespace kv::test
