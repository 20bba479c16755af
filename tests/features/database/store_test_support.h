#pragma once

#include <QDir>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../records/record_printers.h"
#include "features/database/pos_database.h"
#include "test_env.h"

namespace kv::test {

// A fresh database file in a temporary home folder, shared as the stores hold it.
class StoreTest : public ::testing::Test {
protected:
    TempHome home;
    std::shared_ptr<PosDatabase> db =
        std::make_shared<PosDatabase>(QDir(home.path()).filePath("data/kortiva_pos.sqlite"));

    std::int64_t count(const std::string& table) {
        auto rows = db->customSelect("SELECT COUNT(*) AS n FROM \"" + table + "\"");
        return std::get<std::int64_t>(rows.at(0)["n"]);
    }

    // Makes SQLite refuse an insert into `table` whose `column` holds `value`, as a failing write
    // would in the field (disk full, constraint), so the rollback of the surrounding unit shows.
    void refuseInsert(const std::string& table, const std::string& column, const std::string& value) {
        db->connection().executeScript("CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON \"" + table +
                                       "\" WHEN NEW.\"" + column + "\" = '" + value +
                                       "' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    void refuseDelete(const std::string& table) {
        db->connection().executeScript("CREATE TRIGGER refuse_delete_" + table + " BEFORE DELETE ON \"" +
                                       table + "\" BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
};

}  // namespace kv::test
