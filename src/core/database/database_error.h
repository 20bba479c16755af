#pragma once

#include <stdexcept>
#include <string>

namespace kv::db {

// An error of the local database: SQLite's own message (with its result code), a failed opening, or
// a record refused before any SQL ran.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, int sqliteCode = 0)
        : std::runtime_error(message), code_(sqliteCode) {}
    // SQLite's extended result code, or 0 when the error did not come from SQLite.
    int sqliteCode() const { return code_; }
    // SQLite could not write for want of room (SQLITE_FULL): the disk is full.
    bool isDiskFull() const { return (code_ & 0xff) == kSqliteFull; }

private:
    static constexpr int kSqliteFull = 13;  // SQLITE_FULL
    int code_;
};

// A record refused before it reached SQLite: a column required on insert is missing, a column that
// cannot hold NULL is given NULL, or an imported object has a field of the wrong type.
class InvalidDataError : public DatabaseError {
public:
    explicit InvalidDataError(const std::string& message) : DatabaseError(message) {}
};

}  // namespace kv::db
