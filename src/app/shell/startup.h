#pragma once

#include <qcoro/qcorotask.h>

namespace kv {

class MainWindow;

// Start-up after the application object exists, in its fixed order: maximise the window, register
// every service, load the user's settings and register them, start watching connectivity, load the
// offline queue, load the server settings, start the sync scheduler, then show the root view.
// Each step that waits completes before the next begins.
QCoro::Task<> startApplication(MainWindow& window);

}  // namespace kv
