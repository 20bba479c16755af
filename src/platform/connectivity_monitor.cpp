#include "platform/connectivity_monitor.h"

namespace kv {

ConnectivityMonitor::~ConnectivityMonitor() = default;

}  // namespace kv
