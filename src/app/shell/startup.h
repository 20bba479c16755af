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
// The database is looked at twice, each time on a worker after the window has painted. First
// `checkDatabase`, what opening it reads (milliseconds at any size); the window stays as it is
// (its first paint, the theme's background) until it ends. Then, with the root view and its user
// selection on screen, `checkWhole`, which reads the whole file (seconds from a cold disk at a
// million products): the steps that use the database (the server settings, the sync scheduler,
// the search's warm-up) wait for it, and so does the selling screen, so a damaged file ends on the
// damage screen before anyone can sell. The task ends once both looks are done.
using DatabaseCheck = std::function<db::DatabaseFileCheck(const QString& path)>;
QCoro::Task<> startApplication(MainWindow& window, DatabaseCheck checkDatabase = db::checkDatabaseOpening,
                               DatabaseCheck checkWhole = db::checkDatabaseFile);

}  // namespace kv
