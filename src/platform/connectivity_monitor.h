#pragma once

#include <QList>
#include <QObject>

namespace kv {

// The kind of network an interface that is up connects through. `None` stands alone in a reading
// when no interface is up.
enum class ConnectivityKind { Wifi, Ethernet, Mobile, Vpn, Other, None };

using ConnectivityKinds = QList<ConnectivityKind>;

// What the operating system says about the terminal's network interfaces. A reading is the list of
// kinds of the interfaces that are up (each kind once), or {None} alone when none is; it says that a
// network is attached, not that any server answers.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ConnectivityMonitor() override;

    // The reading now. May throw when the platform cannot be asked at all.
    virtual ConnectivityKinds checkConnectivity() = 0;

Q_SIGNALS:
    // A reading that differs from the one reported before it.
    void connectivityChanged(const kv::ConnectivityKinds& kinds);
};

}  // namespace kv
