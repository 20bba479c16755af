/*
 * Gathers what is wrong with the encrypted store and the local database into one list, the store's
 * finding first. The store reports trouble by throwing from its check, the database by the state
 * in its check result.
 */
#include "app/startup/local_damage.h"

namespace kv {

// A finding is not always damage: findLocalDamage also lists a store that is merely unavailable,
// and for that this gives false.
bool LocalDamage::isDamage() const {
    if (part == Part::store)
        return storeProblem != SecureStoreError::Problem::unavailable &&
               storeProblem != SecureStoreError::Problem::writeFailed;
    return databaseState == db::DatabaseFileCheck::State::empty ||
           databaseState == db::DatabaseFileCheck::State::notADatabase ||
           databaseState == db::DatabaseFileCheck::State::damaged;
}

std::vector<LocalDamage> findLocalDamage(SecureStore& store, const StoreFiles& storeFiles,
                                         const QString& databaseFile) {
    // Reads the whole database file on the calling thread, which can take seconds when it is
    // large.
    return findLocalDamage(store, storeFiles, db::checkDatabaseFile(databaseFile));
}

std::vector<LocalDamage> findLocalDamage(SecureStore& store, const StoreFiles& storeFiles,
                                         const db::DatabaseFileCheck& database) {
    std::vector<LocalDamage> found;
    try {
        // Only SecureStoreError becomes a finding; another exception leaves the function before
        // the database is considered.
        store.check();
    } catch (const SecureStoreError& e) {
        using Problem = SecureStoreError::Problem;
        const bool key = e.problem() == Problem::keyMissing || e.problem() == Problem::keyDamaged;
        found.push_back({.part = LocalDamage::Part::store,
                         .file = key ? storeFiles.keyFile : storeFiles.dataFile,
                         .finding = QString::fromUtf8(e.what()),
                         .storeProblem = e.problem()});
    }
    // Every state but these two is reported, even one that isDamage does not count as damage.
    if (database.state != db::DatabaseFileCheck::State::missing &&
        database.state != db::DatabaseFileCheck::State::sound) {
        found.push_back({.part = LocalDamage::Part::database,
                         .file = database.path,
                         .finding = database.detail,
                         .databaseState = database.state});
    }
    return found;
}

}  // namespace kv
