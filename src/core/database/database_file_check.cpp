#include "core/database/database_file_check.h"

#include <QFileInfo>
#include <QLoggingCategory>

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

// A look at the file: `whole`, the first finding of the quick check ("ok" when there is none); else
// the schema alone, which SQLite reads and parses whole (with the header) to prepare a statement.
DatabaseFileCheck checkDatabase(const QString& path, bool whole) {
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

    // A file that is not a database fails already here, when SQLite reads its header.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, whole ? "PRAGMA quick_check(1)" : "SELECT 'ok' FROM sqlite_schema LIMIT 0, 1",
                            -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return finish(stateOfError(rc), QString::fromUtf8(sqlite3_errmsg(db)));
    rc = sqlite3_step(stmt);
    // A schema without a table (a new file) reads no row: nothing wrong.
    if (rc == SQLITE_DONE && !whole) rc = SQLITE_ROW;
    QString finding = QStringLiteral("ok");
    if (rc == SQLITE_ROW && sqlite3_data_count(stmt) > 0) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        finding = QString::fromUtf8(text ? text : "");
    } else if (rc != SQLITE_ROW) {
        finding = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return finish(stateOfError(sqlite3_extended_errcode(db)), finding);
    if (finding != QLatin1String("ok")) return finish(DatabaseFileCheck::State::damaged, finding);
    return finish(DatabaseFileCheck::State::sound, {});
}

}  // namespace

DatabaseFileCheck checkDatabaseFile(const QString& path) {
    return checkDatabase(path, true);
}

DatabaseFileCheck checkDatabaseOpening(const QString& path) {
    return checkDatabase(path, false);
}

QString setAsideDatabaseFile(const QString& path) {
    return PrivateFile::setAside(
        path, QStringLiteral("damaged"),
        {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")});
}

}  // namespace kv::db
