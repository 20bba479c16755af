#pragma once

#include <QString>

#include <vector>

#include "core/database/database_file_check.h"
#include "platform/secure_store.h"

namespace kv {

// A local file the terminal cannot use as it is: found at start-up, before anything reads or
// writes it, and shown to the user instead of a terminal that looks normal and fails in the log.
struct LocalDamage {
    enum class Part { store, database };

    Part part = Part::store;
    QString file;     // the damaged file (for a lost key: where the key should be); may be empty
    QString finding;  // what was found, in the store's or SQLite's own words
    // What is wrong, by part.
    SecureStoreError::Problem storeProblem = SecureStoreError::Problem::unavailable;
    db::DatabaseFileCheck::State databaseState = db::DatabaseFileCheck::State::sound;

    // The file is damaged (not merely unreadable for now): it can only be set aside.
    bool isDamage() const;
};

// Where the encrypted store keeps its files, when it keeps them in files.
struct StoreFiles {
    QString dataFile;
    QString keyFile;
};

// Looks at the encrypted store and the local database file; changes nothing. A store or database
// that does not exist yet is not damaged (a terminal's first start).
std::vector<LocalDamage> findLocalDamage(SecureStore& store, const StoreFiles& storeFiles,
                                         const QString& databaseFile);
// The same with the database file already checked (db::checkDatabaseFile, run elsewhere).
std::vector<LocalDamage> findLocalDamage(SecureStore& store, const StoreFiles& storeFiles,
                                         const db::DatabaseFileCheck& database);

}  // namespace kv
