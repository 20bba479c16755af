#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "core/database/database_file_check.h"

namespace kv {

class MainWindow;

// Start-up after the application object exists, in its fixed order: maximise the window and let it
// paint, register every service, load the user's settings and register them, start watching
// connectivity, load the offline queue, load the server settings, start the sync scheduler, then
// show the root view.
// Each step that waits completes before the next begins.
//
// Before the steps that use the encrypted store and the local database, both are looked at: when
// one is damaged (a database cut to 0 bytes or broken, a store that fails its check or whose key
// file is lost), the window shows the damage screen instead, and start-up goes on from there once
// the damage is dealt with. Nothing damaged is replaced without the user asking.
//
// The database's check reads the whole file: it runs on a worker after the window has painted,
// and the window stays as it is (its first paint, the theme's background) until it ends.
using DatabaseCheck = std::function<db::DatabaseFileCheck(const QString& path)>;
QCoro::Task<> startApplication(MainWindow& window, DatabaseCheck checkDatabase = db::checkDatabaseFile);

}  // namespace kv
