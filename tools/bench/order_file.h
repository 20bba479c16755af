#pragma once

#include <QString>

#include <sqlite3.h>

#include <functional>
#include <string>

#include "features/database/pos_database.h"
#include "paired_figures.h"

namespace kv::bench {

// A file the terminal's database made (its tables and indexes), opened with sqlite3 for a benchmark
// to write its orders into, in one transaction: begun here, committed by endOrderFile.
inline sqlite3* beginOrderFile(const QString& path) {
    {
        PosDatabase made(path);
        made.connection().ensureOpen();
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    return db;
}

// Customers 1 to `count` with the names and balances given.
inline void writeCustomers(sqlite3* db, int count, const std::function<std::string(int)>& nameOf,
                           const std::function<double(int)>& balanceOf) {
    sqlite3_stmt* customer = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO customers (id, name, balance) VALUES (?, ?, ?)", -1, &customer,
                             nullptr),
          db, "prepare");
    for (int id = 1; id <= count; ++id) {
        const std::string name = nameOf(id);
        sqlite3_bind_int64(customer, 1, id);
        sqlite3_bind_text(customer, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(customer, 3, balanceOf(id));
        check(sqlite3_step(customer), db, "customer");
        sqlite3_reset(customer);
    }
    sqlite3_finalize(customer);
}

inline void endOrderFile(sqlite3* db) {
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    check(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db, "checkpoint");
    sqlite3_close(db);
}

}  // namespace kv::bench
