#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "core/database/database_file_check.h"
#include "features/database/pos_database.h"

namespace kv {

class MainWindow;

// Ends the event loop, asking main() to start the program again once it has let go of everything
// (the database's lock included).
void requestRestart();
bool restartRequested();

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
// The database is looked at three times, each time on a worker after the window has painted.
// First `checkDatabase`, what opening it reads (milliseconds at any size); the window stays as it
// is (its first paint, the theme's background) until it ends. Then, with the root view and its user
// selection on screen, `checkBeforeSelling`, what a sale needs (every table but the catalogue's
// large ones): the steps that use the database (the server settings, the sync scheduler, the
// search's warm-up) wait for it, and so does the selling screen, so a file whose sales cannot be
// kept ends on the damage screen before anyone can sell. Last, while the terminal is in use,
// `checkWhole`, which reads the whole file (seconds from a cold disk at a million products): a
// damage it finds shows the damage screen then; its database set aside, the program starts again
// (`restart`), as its connections hold the damaged file. The task ends once every look is done.
using DatabaseCheck = std::function<db::DatabaseFileCheck(const QString& path)>;
QCoro::Task<> startApplication(MainWindow& window, DatabaseCheck checkDatabase = db::checkDatabaseOpening,
                               DatabaseCheck checkBeforeSelling = PosDatabase::checkBeforeSelling,
                               DatabaseCheck checkWhole = db::checkDatabaseFile,
                               std::function<void()> restart = requestRestart);

}  // namespace kv
