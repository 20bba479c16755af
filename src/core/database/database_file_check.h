#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace kv::db {

// What a look at a database file found, before the terminal opens it for use.
struct DatabaseFileCheck {
    enum class State {
        missing,       // no file yet: a new one is made at the first statement
        sound,         // opens, and SQLite's quick check finds nothing wrong
        empty,         // 0 bytes: cut short (a full disk, a crash), not a database any more
        notADatabase,  // the file is not an SQLite database (overwritten, or not ours)
        damaged,       // an SQLite database whose pages or indexes are broken
        unreadable,    // could not be opened (rights, locked, input/output error)
    };

    State state = State::missing;
    QString path;
    QString detail;  // SQLite's own words, or the check's first finding

    // The file holds no usable database: opening it as it is would lose or hide what it held.
    bool isDamage() const {
        return state == State::empty || state == State::notADatabase || state == State::damaged;
    }
};

// Opens the file at `path` without creating it and runs SQLite's quick check on it (about 60 ms for
// a catalogue of 100,000 products, seconds from a cold disk at a million); changes nothing in it
// beyond what opening does (rolling back a transaction a crash left open).
DatabaseFileCheck checkDatabaseFile(const QString& path);

// The same look at what opening the file reads, its header and its schema, without reading its
// tables (milliseconds at any size): a file cut short, overwritten or whose schema is broken is
// found; broken pages of a table are found by checkDatabaseFile only.
DatabaseFileCheck checkDatabaseOpening(const QString& path);

// The look of checkDatabaseOpening, then SQLite's quick check of each table with its indexes but the
// tables named in `later`: a file whose large tables are only read for now is checked in the time
// its small ones take. What the quick check finds beyond the tables (pages used twice or never)
// and the tables left out are found by checkDatabaseFile only.
DatabaseFileCheck checkDatabaseTables(const QString& path, std::vector<std::string> later);

// Moves a damaged database file out of the way with its journal files ("-wal", "-shm",
// "-journal"), never deleting them: "<path>.damaged-<time stamp>". Gives the new path of the
// database file, or empty text when it could not be moved.
QString setAsideDatabaseFile(const QString& path);

}  // namespace kv::db
