/*
 * Turns server records and editor payloads into writes of the local product, variant and category
 * rows, and reads those rows back in the server's form. Values are mostly converted before a
 * transaction opens, so a bad value stops the write while the tables are still untouched. One
 * class wraps these functions as an offline collection's copy, with a set of function pointers
 * choosing between products and categories. Most of its writes run at once on the shared
 * connection, while deferred patches run on a worker connection and then reach the product search.
 * Replies to creates replayed from the queue go through the same upserts.
 */
#include "features/catalog/data/catalog_copy.h"

#include <QLoggingCategory>
#include <QString>

#include "core/database/database_worker.h"
#include "core/database/json_map_converter.h"
#include "core/database/text.h"
#include "core/errors/exceptions.h"
#include "core/json/json_fields.h"
#include "core/offline/offline_queue_service.h"
#include "features/catalog/data/catalog_rules.h"

Q_LOGGING_CATEGORY(lcCatalogCopy, "kortiva.catalog")

namespace kv::catalog_copy {
namespace {

// A category id that is not an integer reads as none: the record is kept without its category.
std::optional<std::int64_t> lenientInteger(const json::Fields& f, const char* key) {
    const Json* v = json::valueAt(f.object(), key);
    return v ? json::asInteger(*v) : std::nullopt;
}

// Keeps only a JSON object. A string, list or number becomes no value instead of an error, so a
// malformed description or attribute map does not cost the whole record.
std::optional<Json> mapOrNull(const Json& value) {
    if (value.is_object()) return value;
    return std::nullopt;
}

// The product id comes from the enclosing record, not from the variant itself. A missing sku
// becomes an empty text and a missing price, minimum price or stock becomes 0, while barcode and
// wholesale price stay without a value. A variant whose id is present but unusable throws, which
// stops the whole product.
db::ProductVariantsCompanion variantRow(const Json& variant, std::int64_t productId) {
    const json::Fields v(variant, QStringLiteral("The product variant record"));
    auto row = db::ProductVariantsCompanion::insert(v.id("id"), productId, v.optionalUtf8("sku").value_or(""),
                                                    v.number("price", 0), v.number("stock_quantity", 0));
    row.barcode = v.optionalUtf8("barcode");
    row.minPrice = v.number("min_price", 0);
    row.wholesalePrice = v.optionalNumber("wholesale_price");
    row.attributes = mapOrNull(v.raw("attributes"));
    return row;
}

}  // namespace

void upsertProduct(PosDatabase& db, const Json& record) {
    const json::Fields r(record, QStringLiteral("The product record"));
    // Read outside the try block because the warning below needs it; a record with a bad id
    // therefore throws without being logged here.
    const std::int64_t id = r.id("id");
    try {
        // The fallback goes by presence, not by amount: a record with only sale_price 12.5 is
        // stored at 12.5, one with price 0 and sale_price 12.5 stays at 0, and one with neither
        // gets 0.
        std::optional<double> price = r.optionalNumber("price");
        if (!price) price = r.optionalNumber("sale_price");
        auto row = db::ProductsCompanion::insert(id, catalog_rules::translations(r.raw("name")),
                                                 r.optionalUtf8("sku").value_or(""), price.value_or(0),
                                                 catalog_rules::taxRate(r.object()));
        row.description = mapOrNull(r.raw("description"));
        row.barcode = r.optionalUtf8("barcode");
        row.categoryId = lenientInteger(r, "category_id");
        row.image = r.optionalUtf8("image");
        row.minPrice = r.number("min_price", 0);
        row.wholesalePrice = r.optionalNumber("wholesale_price");
        row.isWeighed = catalog_rules::weighedFlag(r.raw("is_weighed"));
        row.details = catalog_rules::productDetails(record);

        // A variant without an id has no row to go to and is left out.
        std::vector<db::ProductVariantsCompanion> variants;
        // All variants are converted before the transaction opens, so a failure in the last one
        // leaves the product and the earlier variants unwritten too.
        for (const Json& variant : r.list("variants")) {
            if (!json::valueAt(variant, "id")) continue;
            variants.push_back(variantRow(variant, id));
        }

        db.transaction([&] {
            // SQLite's replace removes the conflicting row and inserts a new one. A column that is
            // not set on the row is not carried over from the old one, so each column to be kept
            // has to be filled from the record above.
            db.products().insert(row, db::InsertMode::InsertOrReplace);
            for (const auto& v : variants) db.productVariants().insert(v, db::InsertMode::InsertOrReplace);
            db.announce({"products", "product_variants"});
        });
    } catch (const std::exception& e) {
        qCWarning(lcCatalogCopy).noquote()
            << QStringLiteral("[ProductCRUD] _upsertProductFromApi FAILED for remoteId=%1: %2")
                   .arg(id)
                   .arg(QString::fromUtf8(e.what()));
        // The same exception goes on to the caller; the log entry only adds which product failed.
        throw;
    }
}

namespace {

// The product row's columns a payload names (see patchProduct); throws before anything is written.
db::ProductsCompanion productChange(const Json& payload) {
    const json::Fields p(payload, QStringLiteral("The product payload"));
    // Starts with no column set. Only those assigned below become part of the UPDATE, and the
    // others keep their stored values.
    db::ProductsCompanion change;
    if (p.hasValue("name")) change.name = catalog_rules::translations(p.raw("name"));
    if (p.hasValue("sku")) change.sku = p.utf8("sku");
    if (p.hasValue("price")) change.price = p.number("price");
    if (p.hasValue("min_price")) change.minPrice = p.number("min_price");
    if (p.hasValue("tax_rate")) change.taxRate = p.number("tax_rate");
    if (p.hasValue("is_weighed")) change.isWeighed = catalog_rules::weighedFlag(p.raw("is_weighed"));
    // From here on the test is for the key alone, so null has a meaning: a payload of barcode null
    // and price null clears the barcode and leaves the price as it was.
    if (p.has("barcode")) change.barcode = p.optionalUtf8("barcode");
    if (p.has("category_id")) change.categoryId = p.optionalInteger("category_id");
    // A picture the user removed (a new one chosen waits for the server's location), or the location
    // the row held, put back.
    if (p.has("image")) change.image = p.optionalUtf8("image");
    return change;
}

// The payload's back-office settings merged into the row's details (catalog_rules::productDetailsPatch),
// on `connection` inside the caller's transaction.
void patchProductDetails(db::SqliteConnection& connection, std::int64_t id, const Json& payload) {
    const std::optional<Json> patch = catalog_rules::productDetailsPatch(payload);
    if (!patch) return;
    const db::SqlValue args[] = {db::JsonMapConverter::toSql(*patch), id};
    // json_patch merges key by key and a null removes its key: details {"a":1,"b":2} patched with
    // {"b":null,"c":3} become {"a":1,"c":3}. COALESCE is needed because json_patch on a NULL
    // column would give NULL and lose the patch. NULLIF stores NULL again once the last key is
    // gone, so a row without settings has one form only.
    connection.execute(
        "UPDATE \"products\" SET \"details\" = NULLIF(json_patch(COALESCE(\"details\", '{}'), ?1), '{}') "
        "WHERE \"remote_id\" = ?2",
        args);
}

db::CategoriesCompanion categoryChange(const Json& payload) {
    const json::Fields p(payload, QStringLiteral("The category payload"));
    db::CategoriesCompanion change;
    if (p.hasValue("name")) change.name = catalog_rules::translations(p.raw("name"));
    if (p.has("parent_id")) change.parentId = p.optionalInteger("parent_id");
    return change;
}

}  // namespace

// Only updates: when no row has this server id, both statements match nothing and no product is
// created. The details are merged on the same connection as the transaction, so columns and
// details change together.
void patchProduct(PosDatabase& db, std::int64_t id, const Json& payload) {
    const db::ProductsCompanion change = productChange(payload);
    db.transaction([&] {
        db.products().update(change, db::Query::filter("\"remote_id\" = ?", id));
        patchProductDetails(db.connection(), id, payload);
        db.announce({"products"});
    });
}

void deleteProduct(PosDatabase& db, std::int64_t id) {
    db.transaction([&] {
        db.productVariants().remove(db::Query::filter("\"product_id\" = ?", id));
        db.products().remove(db::Query::filter("\"remote_id\" = ?", id));
        db.announce({"products", "product_variants"});
    });
}

// The server's figure is preferred because it is absolute: writing it twice gives the same stock,
// whereas the fallback would count an addition twice. A quantity_after that is missing or not a
// number leads to the fallback.
void keepAdjustedStock(PosDatabase& db, std::int64_t productId, std::optional<std::int64_t> variantId,
                       const Json& result, const QString& kind, double quantity) {
    if (!variantId) return;
    const Json* after = json::valueAt(result, "quantity_after");
    db.transaction([&] {
        if (after && after->is_number()) {
            const db::SqlValue args[] = {after->get<double>(), *variantId, productId};
            // The product id is matched as well as the variant id, so a variant stored under
            // another product is left alone.
            db.connection().execute(
                "UPDATE \"product_variants\" SET \"stock_quantity\" = ?1 WHERE \"remote_id\" = ?2 AND "
                "\"product_id\" = ?3",
                args);
        } else {
            const db::SqlValue args[] = {db::toDb(kind), quantity, *variantId, productId};
            // With 10 in stock and a quantity of 3, "add" gives 13, "remove" gives 7, and any
            // other kind sets the stock to 3.
            db.connection().execute(
                "UPDATE \"product_variants\" SET \"stock_quantity\" = CASE ?1 WHEN 'add' THEN "
                "\"stock_quantity\" + ?2 WHEN 'remove' THEN \"stock_quantity\" - ?2 ELSE ?2 END WHERE "
                "\"remote_id\" = ?3 AND \"product_id\" = ?4",
                args);
        }
        db.announce({"product_variants"});
    });
}

// Name, parent and image are read before the transaction, so a record that cannot be converted
// leaves the stored category as it was.
void upsertCategory(PosDatabase& db, const Json& record) {
    const json::Fields r(record, QStringLiteral("The category record"));
    auto row = db::CategoriesCompanion::insert(r.id("id"), catalog_rules::translations(r.raw("name")));
    row.parentId = r.optionalInteger("parent_id");
    row.image = r.optionalUtf8("image");
    db.transaction([&] {
        db.categories().insert(row, db::InsertMode::InsertOrReplace);
        db.announce({"categories"});
    });
}

void patchCategory(PosDatabase& db, std::int64_t id, const Json& payload) {
    const db::CategoriesCompanion change = categoryChange(payload);
    db.transaction([&] {
        db.categories().update(change, db::Query::filter("\"remote_id\" = ?", id));
        db.announce({"categories"});
    });
}

void deleteCategory(PosDatabase& db, std::int64_t id) {
    db.transaction([&] {
        db.categories().remove(db::Query::filter("\"remote_id\" = ?", id));
        db.announce({"categories"});
    });
}

namespace {

// The product row in its server form, under the server's keys: the values an offline update changes
// (patchProduct), the back-office settings from its details, and its variants, so that a record a
// delete made offline took out can be written back whole (upsertProduct).
std::optional<Json> productForm(PosDatabase& db, std::int64_t id) {
    const std::optional<db::ProductEntity> row =
        db.products().selectSingle(db::Query::filter("\"remote_id\" = ?", id));
    if (!row) return std::nullopt;
    // The details come first so that their settings lie at the top level, as in a server record.
    // The columns are written over them: a "price" of 5 in the details gives way to a column value
    // of 7.
    Json form = row->details && row->details->is_object() ? *row->details : Json::object();
    form["id"] = id;
    form["name"] = row->name;
    form["sku"] = row->sku;
    // A missing value is written as null, not left out, because patchProduct clears a column only
    // when its key is present. Without the key, putting back a row that had no barcode would leave
    // the newer barcode in place.
    form["barcode"] = json::valueOrNull(row->barcode);
    form["category_id"] = json::valueOrNull(row->categoryId);
    form["image"] = json::valueOrNull(row->image);
    form["price"] = row->price;
    form["min_price"] = row->minPrice;
    form["tax_rate"] = row->taxRate;
    form["is_weighed"] = row->isWeighed;
    form["description"] = json::valueOrNull(row->description);
    form["wholesale_price"] = json::valueOrNull(row->wholesalePrice);
    Json variants = Json::array();
    for (const db::ProductVariantEntity& v :
         db.productVariants().select(db::Query::filter("\"product_id\" = ?", id))) {
        // These are the keys variantRow reads. One left out here would come back as its default
        // when a discarded delete is undone, for instance a stock of 0.
        variants.push_back(Json{{"id", v.remoteId},
                                {"sku", v.sku},
                                {"barcode", json::valueOrNull(v.barcode)},
                                {"price", v.price},
                                {"min_price", v.minPrice},
                                {"wholesale_price", json::valueOrNull(v.wholesalePrice)},
                                {"stock_quantity", v.stockQuantity},
                                {"attributes", json::valueOrNull(v.attributes)}});
    }
    form["variants"] = std::move(variants);
    return form;
}

// Holds the keys upsertCategory reads, so the result can be written back as a record or applied as
// a patch. Gives nothing when the category is not stored.
std::optional<Json> categoryForm(PosDatabase& db, std::int64_t id) {
    const std::optional<db::CategoryEntity> row =
        db.categories().selectSingle(db::Query::filter("\"remote_id\" = ?", id));
    if (!row) return std::nullopt;
    return Json{{"id", id},
                {"name", row->name},
                {"parent_id", json::valueOrNull(row->parentId)},
                {"image", json::valueOrNull(row->image)}};
}

// Holds no rows of its own: each call is checked for a server id and passed to the functions in
// its Kind, which work on the database directly.
class CatalogTables final : public CollectionCopy {
public:
    struct Kind {
        // Decides which statement patchLater builds: "products" takes the product branch and any
        // other name the category one, so a further kind would need a branch of its own.
        const char* table;
        // The tables announced after a failed write and after a deferred patch.
        db::TableSet tables;
        void (*upsert)(PosDatabase&, const Json& record);
        void (*patch)(PosDatabase&, std::int64_t id, const Json& payload);
        void (*remove)(PosDatabase&, std::int64_t id);
        std::optional<Json> (*form)(PosDatabase&, std::int64_t id);
    };

    // The worker's opener holds the database weakly, so it does not keep it alive, and throws when
    // called after the database is gone. It is made from db_ because the parameter has been moved
    // from by then; this relies on db_ being declared before writer_.
    CatalogTables(std::shared_ptr<PosDatabase> db, Kind kind)
        : db_(std::move(db)), kind_(std::move(kind)), writer_([db = std::weak_ptr<PosDatabase>(db_)] {
              const auto open = db.lock();
              if (!open) throw Exception(QStringLiteral("The local database is closed"), ErrorKind::Cache);
              return open->openWorkerConnection();
          }) {}

    std::optional<std::vector<Json>> rows() const override { return std::nullopt; }

    // The row in its server form, for the keys an offline update may change.
    std::optional<Json> row(const RecordId& id) const override {
        // A temporary id, or one that is not an integer, has no row in these tables, so the answer
        // is nothing and no query runs. The writes below skip such ids in the same way, without an
        // error.
        const std::optional<std::int64_t> serverId = id.toInteger();
        if (!serverId || id.isTemporary()) return std::nullopt;
        return kind_.form(*db_, *serverId);
    }

    void replace(const std::vector<Json>&) override {}

    void put(const Json& row) override {
        if (isDraft(row)) return;
        guarded([&] { kind_.upsert(*db_, row); });
    }

    void patch(const RecordId& id, const Json& changes) override {
        const std::optional<std::int64_t> serverId = id.toInteger();
        if (!serverId || id.isTemporary()) return;
        guarded([&] { kind_.patch(*db_, *serverId, changes); });
    }

    // The row written and committed on the copy's own worker connection, in the order given; the
    // tables are announced here once it is (the product search takes the product as it now is).
    QCoro::Task<> patchLater(RecordId id, Json changes) override {
        const std::optional<std::int64_t> serverId = id.toInteger();
        if (!serverId || id.isTemporary()) co_return;
        // Copied into the coroutine so that the code after the wait uses no member: the database
        // stays open and the tables stay known even if this object is gone by then.
        const auto db = db_;
        const db::TableSet tables = kind_.tables;
        std::exception_ptr failure;
        try {
            std::function<db::ProductTexts::Batch(db::SqliteConnection&)> write;
            // Compared as text; two plain char pointers would be compared by address.
            if (std::string_view(kind_.table) == "products") {
                // The payload is converted here, as the lambda is built, so a bad value fails
                // before the worker is asked for anything. The payload itself goes along too, for
                // the merge into the details.
                write = [change = productChange(changes), changes, id = *serverId](db::SqliteConnection& c) {
                    db::Transaction transaction(c);
                    db::ProductsTable(c).update(change, db::Query::filter("\"remote_id\" = ?", id));
                    patchProductDetails(c, id, changes);
                    transaction.commit();
                    // Read after the commit on the same connection, so the texts handed to the
                    // search are the stored ones. Only this product's texts are read.
                    return db::ProductTexts::read(c, {id});
                };
            } else {
                write = [change = categoryChange(changes), id = *serverId](db::SqliteConnection& c) {
                    db::Transaction transaction(c);
                    db::CategoriesTable(c).update(change, db::Query::filter("\"remote_id\" = ?", id));
                    transaction.commit();
                    // A category write changes no product texts, so the batch is empty and only
                    // the announcement follows from it.
                    return db::ProductTexts::Batch{};
                };
            }
            const db::ProductTexts::Batch written =
                co_await writer_.read<db::ProductTexts::Batch>(std::move(write));
            db->productSearch().applyWritten(written, tables);
        } catch (...) {
            // Covers conversion, the worker's write and the search update alike. The exception is
            // kept so that the tables can be announced before the awaiting caller receives it.
            failure = std::current_exception();
        }
        if (failure) {
            db->announce(tables);
            std::rethrow_exception(failure);
        }
    }

    void remove(const RecordId& id) override {
        const std::optional<std::int64_t> serverId = id.toInteger();
        if (!serverId || id.isTemporary()) return;
        guarded([&] { kind_.remove(*db_, *serverId); });
    }

private:
    // Either sign is enough. A row marked as pending is skipped even when its id is a server's,
    // and a temporary id is skipped even without the mark. The mark counts only when it is exactly
    // true.
    static bool isDraft(const Json& row) {
        const Json* id = json::valueAt(row, "id");
        const std::optional<RecordId> parsed = id ? RecordId::fromJson(*id) : std::nullopt;
        return row.value(kOfflinePendingKey, Json(false)) == Json(true) || (parsed && parsed->isTemporary());
    }

    // Runs a write at once and passes its exception on unchanged, after announcing the tables so
    // that watchers drop what they may show of the failed change.
    template <class Change>
    void guarded(const Change& change) {
        try {
            change();
        } catch (...) {
            db_->announce(kind_.tables);
            throw;
        }
    }

    std::shared_ptr<PosDatabase> db_;
    Kind kind_;
    // Declared after db_ so that it is built after it and destroyed before it.
    db::DatabaseWorker writer_;
};

}  // namespace

void keepReplayedRecords(OfflineQueueService& queue, std::weak_ptr<PosDatabase> db) {
    // Builds one listener for each upsert. The database is held weakly, so a listener still
    // registered with the queue does not keep it open.
    const auto keep = [db](void (*upsert)(PosDatabase&, const Json&)) {
        return [db, upsert](const QueuedOp& write, const Json& reply) {
            // Replies to updates and deletes are passed over; their rows were already changed when
            // the write was made.
            if (write.operation != QLatin1String("create")) return;
            const auto open = db.lock();
            const Json* record = json::valueAt(reply, "data");
            // A closed database or a reply without a usable record ends quietly. An id that is
            // present but not valid, such as 0, passes this test and makes the upsert throw to the
            // queue.
            if (!open || !record || !record->is_object() || !json::valueAt(*record, "id")) return;
            upsert(*open, *record);
        };
    };
    queue.onTaken(QStringLiteral("product"), keep(upsertProduct));
    queue.onTaken(QStringLiteral("category"), keep(upsertCategory));
}

// Variants are listed beside products because saving or deleting a product writes both tables, and
// a failure has to refresh the watchers of either.
std::shared_ptr<CollectionCopy> productTables(std::shared_ptr<PosDatabase> db) {
    return std::make_shared<CatalogTables>(std::move(db),
                                           CatalogTables::Kind{"products",
                                                               {"products", "product_variants"},
                                                               upsertProduct,
                                                               patchProduct,
                                                               deleteProduct,
                                                               productForm});
}

// Only the category table is announced, since none of these functions writes a product row.
std::shared_ptr<CollectionCopy> categoryTables(std::shared_ptr<PosDatabase> db) {
    return std::make_shared<CatalogTables>(
        std::move(db),
        CatalogTables::Kind{
            "categories", {"categories"}, upsertCategory, patchCategory, deleteCategory, categoryForm});
}

}  // namespace kv::catalog_copy
