#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "features/database/pos_database.h"
#include "test_env.h"

namespace kv::test {

// A plain SQLite handle for building files as older programs left them and for looking at a file
// behind the database's back.
class RawSqlite {
public:
    explicit RawSqlite(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK)
            throw std::runtime_error("open failed");
    }
    ~RawSqlite() { sqlite3_close(db_); }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in: " + sql);
        }
    }

    // The first column of the first row, as text ("" when there is no row or it is NULL).
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        std::string out;
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A database file in a temporary home folder.
class DatabaseTest : public ::testing::Test {
protected:
    TempHome home;
    QString path = QDir(home.path()).filePath("data/kortiva_pos.sqlite");
    std::unique_ptr<PosDatabase> db = std::make_unique<PosDatabase>(path);

    void reopen() { db = std::make_unique<PosDatabase>(path); }

    std::int64_t count(const std::string& table) {
        auto rows = db->customSelect("SELECT COUNT(*) AS n FROM \"" + table + "\"");
        return std::get<std::int64_t>(rows.at(0)["n"]);
    }
};

}  // namespace kv::test
