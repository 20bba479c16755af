#pragma once

#include <QTemporaryFile>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/database/connection.h"
#include "features/database/catalog_writer.h"

namespace kv::db {

// The copy a full catalogue pull fills before it replaces the catalogue: scratch files beside the
// terminal's database with the catalogue tables (categories, products, product variants, settings,
// customers) exactly as that database has them, the same columns and, once filled, the same
// indexes. The variants have a file of their own, so that they are written and indexed beside the
// other tables, each file by one thread. It is written with a CatalogWriter in Stage mode while the
// reply still arrives, without log or sync, and without any lock on the terminal's database: sales
// go on being saved meanwhile.
//
// replace() then takes the database's write lock only to empty its catalogue tables and take the
// copy's rows in (all or nothing, as the writer's Replace mode: customers made at this till stay,
// and a pulled customer's balance gets what this terminal's pending orders added). Tables of one
// shape are copied as they are, rows and index entries in order, without being read value by value
// or sorted again. The file is removed when the staging goes.
//
// Over an empty catalogue the products and the variants are first copied into tables of their own
// in the database, each in a transaction of its own (a sale waits for one table's copy, not for the
// whole catalogue's), and those tables take the catalogue tables' place in the last transaction,
// which copies the other tables: until it commits, readers see the catalogue as it was. What a
// failed or interrupted replace leaves of those tables goes when it fails or when the next staging
// begins.
//
// Ids keep counting from where the database's own stood when the staging was made, so a replaced
// row never comes back under an id an older one had.
//
// Over a catalogue that has products, the copy writes each product and variant the catalogue holds
// under its local id (known()), and the replace then changes only the rows that differ. Which ones
// is found first, without any lock (compare(): four reads side by side, each on a connection of its
// own): the copy's rows the database does not hold as they are, and the database's rows the copy
// does not hold. Under the lock, replace() then writes those alone, and removes the rows written at
// the till since the staging began that the copy does not hold; a sale waits milliseconds, not
// seconds. A row the till changes between the comparison and the replace that the server sent as
// the catalogue had it keeps the till's values (as an edit saved just after the pull would); every
// other row ends as the server sent it. The copy needs no index of products or variants (it is read
// in id order only; the search takes the rows that changed from the database afterwards). Over an
// empty catalogue the copy's rows and indexes are copied in order, as above, and the search's texts
// may be read from the sealed copy.
class CatalogStaging {
public:
    // `database`: a connection to the terminal's database, on the thread that will call replace().
    explicit CatalogStaging(SqliteConnection& database);
    ~CatalogStaging();
    CatalogStaging(const CatalogStaging&) = delete;
    CatalogStaging& operator=(const CatalogStaging&) = delete;

    // The copy, for the import (on the same thread), until seal(): its variants are in a file of
    // their own (variantsCopy(), which a thread of its own may write), the other tables in copy().
    SqliteConnection& copy() { return *copy_; }
    SqliteConnection& variantsCopy() { return *variantsCopy_; }
    // The local ids the import writes rows it finds here under (none over an empty catalogue).
    const KnownIds* known() const { return known_.empty() ? nullptr : &known_; }

    // Once the import is written: builds the copy's indexes and closes it. From then on the copy may
    // be read on other connections, on any thread (path(), attachSealedVariants()), until the staging
    // goes.
    void seal();
    // The same in two steps: builds the other tables' indexes here and starts the variants' on a
    // thread of its own (path() may be read from then on); waitSealed(), which any thread may call,
    // waits for those and throws their failure.
    // replace() over an empty catalogue copies the other tables meanwhile.
    void startSealing();
    void waitSealed() const;
    QString path() const { return file_.fileName(); }
    // Attaches the variants' file to `reader` (a connection to path()) once it is sealed, so that
    // both tables are read there by their names; throws the sealing's failure.
    void attachSealedVariants(SqliteConnection& reader) const;

    // Over a stored catalogue: finds, from the sealed copy (sealing it first if need be), the
    // products and variants that replace() must write and those it must remove, reading the
    // database without locking it. replace() does it when it was not done.
    void compare();

    // Puts the sealed copy's rows in place of the database's catalogue (seals it first if need be).
    // `written`: what the import wrote into the copy. Gives the tables changed (announced on the
    // database's connection at the commit). Throws, leaving the database as it was, on any error.
    TableSet replace(const CatalogWriter::Counts& written);

    // Over a stored catalogue, once replace() is done: the server ids of the products it may have
    // written (their rows or their variants' rows), sorted, each once. Over an empty one: none.
    const std::vector<std::int64_t>& writtenProducts() const { return writtenProducts_; }

    // The longest the last replace() held the database's write lock at once, in milliseconds.
    double writeLockMs() const { return writeLockMs_; }

private:
    void prepareCopy(SqliteConnection& copy, bool variants);
    // What the comparison found for one table: how many of the copy's rows the database does not
    // hold as they are, and of the database's rows the copy does not hold (their ids are in the
    // copy's tables "changed_<table>" and "gone_<table>").
    struct Difference {
        std::string table;
        std::size_t changed = 0, gone = 0;
    };
    // Makes the database's table hold exactly the copy's rows, writing only those found to differ
    // (and those written here since); gives whether any row changed.
    bool applyDifference(const Difference& difference);
    // Over an empty catalogue: makes the tables the products and variants are copied into, and
    // moves the catalogue's lookup indexes of those onto them; false (and nothing done) when the
    // database's statements cannot be made to name them.
    bool prepareSwap();
    // In the replace's transaction: those tables take the catalogue tables' names.
    void swapIn();
    // What a swap left when it stopped half way (the process ended, or its replace failed): its
    // tables go, and the lookup indexes moved onto them come back to the catalogue's tables.
    static void putBackInterruptedSwap(SqliteConnection& database);

    SqliteConnection& database_;
    QTemporaryFile file_, variantsFile_;  // removed after the copy's connections have closed
    struct Table {
        std::string name;
        std::string sql;  // the database's own statement
        bool ofVariants = false;
    };
    std::vector<Table> tables_;
    struct Index {
        std::string name, table;
        std::string sql;
        // An index of products or variants, which a comparing replace does without.
        bool ofProductRows = false;
        bool ofVariants = false;
    };
    std::vector<Index> indexes_;  // the database's own
    KnownIds known_;
    std::vector<std::pair<std::string, std::int64_t>> sequences_;
    std::unique_ptr<SqliteConnection> copy_, variantsCopy_;
    std::shared_future<void> variantsSealed_;  // the variants' indexes, made on a thread of their own
    std::vector<Difference> differences_;
    std::vector<std::int64_t> writtenProducts_;
    double writeLockMs_ = 0;
};

}  // namespace kv::db
