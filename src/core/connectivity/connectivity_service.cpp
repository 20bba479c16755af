/*
 * Reduces the monitor's list of interface kinds to one online flag and announces its changes. The
 * first reading and the later signals both go through updateStatus().
 */
#include "core/connectivity/connectivity_service.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace kv {

ConnectivityService::ConnectivityService(std::shared_ptr<ConnectivityMonitor> monitor, QObject* parent)
    : QObject(parent), monitor_(std::move(monitor)) {}

void ConnectivityService::initialize() {
    if (initialized_) return;
    initialized_ = true;
    try {
        updateStatus(monitor_->checkConnectivity());
    } catch (const std::exception& e) {
        qWarning() << "Connectivity: first reading failed, staying online:" << e.what();
    }
    connect(monitor_.get(), &ConnectivityMonitor::connectivityChanged, this,
            &ConnectivityService::updateStatus);
}

void ConnectivityService::updateStatus(const ConnectivityKinds& kinds) {
    // An empty list counts as offline, as does one holding only None.
    const bool online = std::any_of(kinds.begin(), kinds.end(),
                                    [](ConnectivityKind k) { return k != ConnectivityKind::None; });
    if (online == online_) return;
    // Stored before both notices, so a listener calling isOnline() reads the new value.
    online_ = online;
    status_.emit(online);
    Q_EMIT changed();
}

}  // namespace kv
