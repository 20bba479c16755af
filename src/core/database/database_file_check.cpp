#include "core/database/database_file_check.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "core/database/connection.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcDatabaseCheck, "kv.database.check")

namespace kv::db {
namespace {

DatabaseFileCheck::State stateOfError(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return DatabaseFileCheck::State::notADatabase;
        case SQLITE_CORRUPT:
            return DatabaseFileCheck::State::damaged;
        default:
            return DatabaseFileCheck::State::unreadable;
    }
}

// What a look reads of an open file: the schema alone (SQLite reads and parses it whole, with the
// header, to prepare a statement), the whole file, or each table but some.
struct Look {
    enum class Kind { opening, whole, tables } kind = Kind::opening;
    std::vector<std::string> later;  // Kind::tables: the tables left out
};

// The first row of a check's statement: "ok", or its first finding. Gives SQLite's error code (a
// file that is not a database fails already here, when SQLite reads its header).
int firstFinding(sqlite3* db, const std::string& sql, bool rowExpected, QString& finding) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        finding = QString::fromUtf8(sqlite3_errmsg(db));
        return rc;
    }
    rc = sqlite3_step(stmt);
    // A schema without a table (a new file) reads no row: nothing wrong.
    if (rc == SQLITE_DONE && !rowExpected) rc = SQLITE_ROW;
    finding = QStringLiteral("ok");
    if (rc == SQLITE_ROW && sqlite3_data_count(stmt) > 0) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        finding = QString::fromUtf8(text ? text : "");
    } else if (rc != SQLITE_ROW) {
        finding = QString::fromUtf8(sqlite3_errmsg(db));
        rc = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// The tables of the schema (virtual ones aside: they keep their rows in tables of their own).
std::vector<std::string> tablesOf(sqlite3* db) {
    std::vector<std::string> tables;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                           "sql NOT LIKE 'CREATE VIRTUAL%' ORDER BY rootpage",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        return tables;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (name) tables.emplace_back(name);
    }
    sqlite3_finalize(stmt);
    return tables;
}

std::string quoted(const std::string& name) {
    std::string out = "'";
    for (const char c : name) {
        out += c;
        if (c == '\'') out += c;
    }
    return out + "'";
}

DatabaseFileCheck checkDatabase(const QString& path, const Look& look) {
    DatabaseFileCheck check;
    check.path = path;
    const QFileInfo info(path);
    if (!info.exists()) return check;  // missing
    if (info.size() == 0) {
        check.state = DatabaseFileCheck::State::empty;
        check.detail = QStringLiteral("the file is empty (0 bytes)");
        return check;
    }

    prepareSqlite();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    auto finish = [&](DatabaseFileCheck::State state, QString detail) {
        check.state = state;
        check.detail = std::move(detail);
        sqlite3_close_v2(db);
        if (check.state != DatabaseFileCheck::State::sound) {
            qCWarning(lcDatabaseCheck).noquote()
                << "the database" << path << "did not pass its check:" << check.detail;
        }
        return check;
    };
    if (rc != SQLITE_OK) {
        return finish(stateOfError(rc), QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);

    QString finding;
    const bool whole = look.kind == Look::Kind::whole;
    rc = firstFinding(db, whole ? "PRAGMA quick_check(1)" : "SELECT 'ok' FROM sqlite_schema LIMIT 0, 1",
                      whole, finding);
    if (rc == SQLITE_OK && finding == QLatin1String("ok") && look.kind == Look::Kind::tables) {
        // Each table with its indexes, those left for later aside.
        for (const std::string& table : tablesOf(db)) {
            if (std::find(look.later.begin(), look.later.end(), table) != look.later.end()) continue;
            rc = firstFinding(db, "PRAGMA quick_check(" + quoted(table) + ")", true, finding);
            if (rc != SQLITE_OK || finding != QLatin1String("ok")) break;
        }
    }
    if (rc != SQLITE_OK) return finish(stateOfError(rc), finding);
    if (finding != QLatin1String("ok")) return finish(DatabaseFileCheck::State::damaged, finding);
    return finish(DatabaseFileCheck::State::sound, {});
}

}  // namespace

DatabaseFileCheck checkDatabaseFile(const QString& path) {
    return checkDatabase(path, {.kind = Look::Kind::whole});
}

DatabaseFileCheck checkDatabaseOpening(const QString& path) {
    return checkDatabase(path, {.kind = Look::Kind::opening});
}

DatabaseFileCheck checkDatabaseTables(const QString& path, std::vector<std::string> later) {
    return checkDatabase(path, {.kind = Look::Kind::tables, .later = std::move(later)});
}

QString setAsideDatabaseFile(const QString& path) {
    return PrivateFile::setAside(
        path, QStringLiteral("damaged"),
        {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")});
}

}  // namespace kv::db
