#pragma once

#include <QTemporaryFile>

#include <memory>
#include <string>
#include <vector>

#include "core/database/connection.h"
#include "features/database/catalog_writer.h"

namespace kv::db {

// The copy a full catalogue pull fills before it replaces the catalogue: a scratch file beside the
// terminal's database with the catalogue tables (categories, products, product variants, settings,
// customers) exactly as that database has them, the same columns and, once filled, the same
// indexes. It is written with a CatalogWriter in Stage mode while the reply still arrives, without
// log or sync, and without any lock on the terminal's database: sales go on being saved meanwhile.
//
// replace() then takes the database's write lock only to empty its catalogue tables and take the
// copy's rows in, in one transaction (all or nothing, as the writer's Replace mode: customers made
// at this till stay, and a pulled customer's balance gets what this terminal's pending orders
// added). Tables of one shape are copied as they are, rows and index entries in order, without
// being read value by value or sorted again. The file is removed when the staging goes.
//
// Ids keep counting from where the database's own stood when the staging was made, so a replaced
// row never comes back under an id an older one had.
//
// Over a catalogue that has products, the copy writes each product and variant the catalogue holds
// under its local id (known()), and replace() then changes only the rows that differ: rows the copy
// does not hold go, new rows come in, a row whose values changed is updated in place, the others are
// left alone. The lock then lasts as long as it takes to compare the two catalogues, not to write a
// whole one, and the copy needs no index of products or variants (it is read in id order only; the
// search takes the rows that changed from the database afterwards). Over an empty catalogue the
// copy's rows and indexes are copied in order, as above, and the search's texts may be read from the
// sealed copy.
class CatalogStaging {
public:
    // `database`: a connection to the terminal's database, on the thread that will call replace().
    explicit CatalogStaging(SqliteConnection& database);
    ~CatalogStaging();
    CatalogStaging(const CatalogStaging&) = delete;
    CatalogStaging& operator=(const CatalogStaging&) = delete;

    // The copy, for the import (on the same thread), until seal().
    SqliteConnection& copy() { return *copy_; }
    // The local ids the import writes rows it finds here under (none over an empty catalogue).
    const KnownIds* known() const { return known_.empty() ? nullptr : &known_; }

    // Once the import is written: builds the copy's indexes and closes it. From then on the copy may
    // be read on other connections, on any thread (path()), until the staging goes.
    void seal();
    QString path() const { return file_.fileName(); }

    // Puts the sealed copy's rows in place of the database's catalogue (seals it first if need be).
    // `written`: what the import wrote into the copy. Gives the tables changed (announced on the
    // database's connection at the commit). Throws, leaving the database as it was, on any error.
    TableSet replace(const CatalogWriter::Counts& written);

    // How long the last replace() held the database's write lock, in milliseconds.
    double writeLockMs() const { return writeLockMs_; }

private:
    void prepareCopy(SqliteConnection& copy);
    // Makes the database's `table` hold exactly the copy's rows, writing only those that differ;
    // gives whether any row changed.
    bool mergeRows(std::string_view table);

    SqliteConnection& database_;
    QTemporaryFile file_;              // removed after the copy's connection has closed
    std::vector<std::string> tables_;  // the database's own statements
    struct Index {
        std::string sql;
        // An index of products or variants, which a comparing replace does without.
        bool ofProductRows = false;
    };
    std::vector<Index> indexes_;  // the database's own
    KnownIds known_;
    std::vector<std::pair<std::string, std::int64_t>> sequences_;
    std::unique_ptr<SqliteConnection> copy_;
    double writeLockMs_ = 0;
};

}  // namespace kv::db
