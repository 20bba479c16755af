/*
 * Applies single product and category changes to the local tables, from full records or from
 * partial payloads. The JSON passes through Fields, which checks the kind of each value, into a
 * companion row; a transaction then writes the row and announces the changed tables. Values are
 * read before the transaction opens, so one of the wrong kind throws with nothing written. Upserts
 * build a complete row with defaults for what is absent, whereas patches set just the columns the
 * payload names. Patches and deletes find their row by the server's id, not the local one.
 */
#include "features/pos/data/repositories/catalog/catalog_copy.h"

#include <QLoggingCategory>
#include <QString>

#include "core/errors/exceptions.h"
#include "features/pos/data/repositories/catalog/catalog_rules.h"

Q_LOGGING_CATEGORY(lcCatalogCopy, "kortiva.catalog")

namespace kv::catalog_copy {
namespace {

// Reads the fields of one record or payload; a value of the wrong kind throws kv::Exception naming
// the key.
class Fields {
public:
    Fields(const Json& json, const char* what) : json_(json), what_(what) {
        if (!json_.is_object()) throw Exception(QStringLiteral("The %1 is not a JSON object").arg(what_));
    }

    // True for a key that is present with null, where hasValue is false. The patch functions rely
    // on the difference: null clears a nullable column but leaves a required one alone.
    bool has(const char* key) const { return find(key) != nullptr; }
    bool hasValue(const char* key) const {
        const Json* v = find(key);
        return v && !v->is_null();
    }
    const Json& raw(const char* key) const {
        // A static null lets a missing key return a reference like any other, so callers see
        // missing and null as the same value.
        static const Json null;
        const Json* v = find(key);
        return v ? *v : null;
    }

    std::int64_t integer(const char* key) const {
        const Json* v = find(key);
        // The kind is checked strictly: 12 is accepted, while 12.0 and "12" both fail.
        if (!v || !v->is_number_integer()) fail(key, "an integer");
        return v->get<std::int64_t>();
    }
    // An integer or null; with `lenient`, any other kind of value reads as null too.
    std::optional<std::int64_t> integerOrNull(const char* key, bool lenient = false) const {
        const Json* v = find(key);
        if (!v || v->is_null()) return std::nullopt;
        if (v->is_number_integer()) return v->get<std::int64_t>();
        if (lenient) return std::nullopt;
        fail(key, "an integer or null");
    }
    std::optional<std::string> textOrNull(const char* key) const {
        const Json* v = find(key);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_string()) fail(key, "a text or null");
        return v->get<std::string>();
    }
    std::optional<double> numberOrNull(const char* key) const {
        const Json* v = find(key);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_number()) fail(key, "a number or null");
        return v->get<double>();
    }

private:
    const Json* find(const char* key) const {
        const auto it = json_.find(key);
        return it == json_.end() ? nullptr : &*it;
    }
    // Being noreturn, it can end a function such as integerOrNull that has no value left to
    // return. A missing key is reported as null, since raw() stands in for it. The arg() call with
    // several arguments fills all places in one pass, so a "%2" inside the dumped value stays as
    // text.
    [[noreturn]] void fail(const char* key, const char* expected) const {
        throw Exception(QStringLiteral("The %1's \"%2\" must be %3, not %4")
                            .arg(what_, QLatin1String(key), QLatin1String(expected),
                                 QString::fromStdString(raw(key).dump())));
    }

    // Held by reference, so the JSON must outlive this object; the functions below read only from
    // their own parameters.
    const Json& json_;
    QString what_;
};

// A value that is not an object, such as a list or a text, becomes null without an error.
std::optional<Json> mapOrNull(const Json& value) {
    if (value.is_object()) return value;
    return std::nullopt;
}

// The owning product's id comes from the caller, so a product id inside the variant is not
// consulted. Missing sku, price, stock and minimum price get defaults, while a missing wholesale
// price stays null.
db::ProductVariantsCompanion variantRow(const Json& variant, std::int64_t productId) {
    const Fields v(variant, "product variant");
    auto row = db::ProductVariantsCompanion::insert(
        v.integer("id"), productId, v.textOrNull("sku").value_or(""), v.numberOrNull("price").value_or(0),
        v.numberOrNull("stock_quantity").value_or(0));
    row.barcode = v.textOrNull("barcode");
    row.minPrice = v.numberOrNull("min_price").value_or(0);
    row.wholesalePrice = v.numberOrNull("wholesale_price");
    row.attributes = mapOrNull(v.raw("attributes"));
    return row;
}

}  // namespace

void upsertProduct(PosDatabase& db, const Json& record) {
    const Fields r(record, "product");
    // Read outside the try because the log message below needs the id; a record without a usable
    // id throws without being logged here.
    const std::int64_t id = r.integer("id");
    try {
        std::optional<double> price = r.numberOrNull("price");
        // The fallback applies to a missing or null price, not to zero: price 0 with sale_price 5
        // stores 0, price null with sale_price 5 stores 5, and neither stores 0.
        if (!price) price = r.numberOrNull("sale_price");
        auto row = db::ProductsCompanion::insert(id, catalog_rules::translations(r.raw("name")),
                                                 r.textOrNull("sku").value_or(""), price.value_or(0),
                                                 catalog_rules::taxRate(record));
        row.description = mapOrNull(r.raw("description"));
        row.barcode = r.textOrNull("barcode");
        // Lenient, so a category id sent as the text "7" is stored as null here, whereas
        // patchProduct throws on it.
        row.categoryId = r.integerOrNull("category_id", /*lenient=*/true);
        row.image = r.textOrNull("image");
        row.minPrice = r.numberOrNull("min_price").value_or(0);
        row.wholesalePrice = r.numberOrNull("wholesale_price");
        row.isWeighed = catalog_rules::weighedFlag(r.raw("is_weighed"));

        std::vector<db::ProductVariantsCompanion> variants;
        const Json& list = r.raw("variants");
        if (!list.is_null() && !list.is_array()) {
            throw Exception(QStringLiteral("The product's \"variants\" must be a list or null"));
        }
        if (list.is_array()) {
            for (const Json& variant : list) {
                // Entries without an id are skipped, as there is nothing to store them under. An
                // id of the wrong kind is not skipped: variantRow throws and the whole product is
                // refused.
                if (!variant.is_object() || !variant.contains("id") || variant["id"].is_null()) continue;
                variants.push_back(variantRow(variant, id));
            }
        }

        db.transaction([&] {
            db.products().insert(row, db::InsertMode::InsertOrReplace);
            for (const auto& v : variants) db.productVariants().insert(v, db::InsertMode::InsertOrReplace);
            db.announce({"products", "product_variants"});
        });
    } catch (const std::exception& e) {
        qCWarning(lcCatalogCopy).noquote()
            << QStringLiteral("[ProductCRUD] _upsertProductFromApi FAILED for remoteId=%1: %2")
                   .arg(id)
                   .arg(QString::fromUtf8(e.what()));
        // Logging does not settle the failure; the caller still receives the original exception
        // with its type.
        throw;
    }
}

void patchProduct(PosDatabase& db, std::int64_t id, const Json& payload) {
    const Fields p(payload, "product payload");
    db::ProductsCompanion change;
    if (p.hasValue("name")) change.name = catalog_rules::translations(p.raw("name"));
    // hasValue has ruled out missing and null, so textOrNull either gives a value or throws, and
    // the dereference never meets an empty optional. The price, minimum price and tax rate lines
    // work the same way.
    if (p.hasValue("sku")) change.sku = *p.textOrNull("sku");
    if (p.hasValue("price")) change.price = *p.numberOrNull("price");
    if (p.hasValue("min_price")) change.minPrice = *p.numberOrNull("min_price");
    if (p.hasValue("tax_rate")) change.taxRate = *p.numberOrNull("tax_rate");
    if (p.hasValue("is_weighed")) change.isWeighed = catalog_rules::weighedFlag(p.raw("is_weighed"));
    // An explicit null clears the barcode, and likewise the category below; leaving the key out
    // keeps the stored value.
    if (p.has("barcode")) change.barcode = p.textOrNull("barcode");
    if (p.has("category_id")) change.categoryId = p.integerOrNull("category_id");
    db.transaction([&] {
        db.products().update(change, db::Query::filter("\"remote_id\" = ?", id));
        db.announce({"products"});
    });
}

void deleteProduct(PosDatabase& db, std::int64_t id) {
    db.transaction([&] {
        // A variant's product_id holds the product's server id, so the same id selects the
        // variants and the product. Both deletes share a transaction, so neither takes effect
        // alone.
        db.productVariants().remove(db::Query::filter("\"product_id\" = ?", id));
        db.products().remove(db::Query::filter("\"remote_id\" = ?", id));
        db.announce({"products", "product_variants"});
    });
}

void upsertCategory(PosDatabase& db, const Json& record) {
    const Fields r(record, "category");
    auto row = db::CategoriesCompanion::insert(r.integer("id"), catalog_rules::translations(r.raw("name")));
    // Strict, unlike a product's category_id: a parent id that is neither an integer nor null
    // throws.
    row.parentId = r.integerOrNull("parent_id");
    row.image = r.textOrNull("image");
    db.transaction([&] {
        db.categories().insert(row, db::InsertMode::InsertOrReplace);
        db.announce({"categories"});
    });
}

void patchCategory(PosDatabase& db, std::int64_t id, const Json& payload) {
    const Fields p(payload, "category payload");
    db::CategoriesCompanion change;
    if (p.hasValue("name")) change.name = catalog_rules::translations(p.raw("name"));
    // A null parent_id is written as null, detaching the category from its parent; a missing key
    // keeps the parent.
    if (p.has("parent_id")) change.parentId = p.integerOrNull("parent_id");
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

}  // namespace kv::catalog_copy
