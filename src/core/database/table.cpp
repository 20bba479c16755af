/*
 * Turns a failed watched select into one warning in the database log category.
 */
#include "core/database/table.h"

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

namespace kv::db {

void reportWatchError(std::string_view table, const std::exception& error) {
    // The length is passed because a string_view need not be null-terminated.
    qCWarning(lcDatabase).noquote() << "watched select of" << QString::fromUtf8(table.data(), table.size())
                                    << "failed:" << error.what();
}

}  // namespace kv::db
