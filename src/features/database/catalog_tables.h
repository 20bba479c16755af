/*
 * Builds, from one column list per table, a type for a stored row, a type for a set of changes,
 * and a description that ties both to the table's name. Each list hands its entries to the macro
 * passed as X, so a column added to it reaches all three types together. CatalogWriter passes a
 * description to Table<> for the insert statement, then binds the values by position. The order of
 * the entries therefore counts as much as their names: a column moved or added here can shift the
 * writer's bind numbers.
 */
#pragma once

// The catalogue tables and the data pulled with it: categories, products, product variants, server
// settings and customers. Catalogue rows refer to each other by the server's id (remote_id).

#include "core/database/record.h"

namespace kv::db {

// clang-format off
#define KV_DB_CATEGORIES_COLUMNS(X)                                                             \
    X(id,       "id",        Integer, NotNull, none(),         primaryKeyAutoincrement())      \
    X(remoteId, "remote_id", Integer, NotNull, none(),         unique())                       \
    X(parentId, "parent_id", Integer, Null,    none(),         none())                         \
    X(name,     "name",      JsonMap, NotNull, none(),         none())                         \
    X(image,    "image",     Text,    Null,    none(),         none())                         \
    X(isActive, "is_active", Boolean, NotNull, boolean(true),  none())

// CatalogWriter::product() binds these in list order: with known ids, id is parameter 1, remote_id
// 2 and details 14; without them id is left out and remote_id is 1. Backslashes join the lines
// before comments are stripped, so a // comment inside a list would swallow the entries after it.
#define KV_DB_PRODUCTS_COLUMNS(X)                                                               \
    X(id,             "id",              Integer, NotNull, none(),       primaryKeyAutoincrement()) \
    X(remoteId,       "remote_id",       Integer, NotNull, none(),       unique())                \
    X(name,           "name",            JsonMap, NotNull, none(),       none())                  \
    X(sku,            "sku",             Text,    NotNull, none(),       none())                  \
    X(barcode,        "barcode",         Text,    Null,    none(),       none())                  \
    X(description,    "description",     JsonMap, Null,    none(),       none())                  \
    X(categoryId,     "category_id",     Integer, Null,    none(),       references("categories", "remote_id")) \
    X(image,          "image",           Text,    Null,    none(),       none())                  \
    X(price,          "price",           Real,    NotNull, none(),       none())                  \
    X(minPrice,       "min_price",       Real,    NotNull, real(0.0),    none())                  \
    X(wholesalePrice, "wholesale_price", Real,    Null,    none(),       none())                  \
    X(taxRate,        "tax_rate",        Real,    NotNull, none(),       none())                  \
    X(isWeighed,      "is_weighed",      Boolean, NotNull, boolean(false), none())             \
    X(details,        "details",         JsonMap, Null,    none(),       none())

// product_id holds the product's remote_id, not its local id, so a variant keeps its product when
// that row is replaced: product 70 may move from id 5 to id 912 and the variant still says 70. The
// nine columns after id are what kVariantValues counts in the writer; one more column must be
// added there and in bindVariant() too.
#define KV_DB_PRODUCT_VARIANTS_COLUMNS(X)                                                       \
    X(id,             "id",              Integer, NotNull, none(),       primaryKeyAutoincrement()) \
    X(remoteId,       "remote_id",       Integer, NotNull, none(),       unique())                \
    X(productId,      "product_id",      Integer, NotNull, none(),       references("products", "remote_id")) \
    X(sku,            "sku",             Text,    NotNull, none(),       none())                  \
    X(barcode,        "barcode",         Text,    Null,    none(),       none())                  \
    X(price,          "price",           Real,    NotNull, none(),       none())                  \
    X(minPrice,       "min_price",       Real,    NotNull, real(0.0),    none())                  \
    X(wholesalePrice, "wholesale_price", Real,    Null,    none(),       none())                  \
    X(stockQuantity,  "stock_quantity",  Real,    NotNull, none(),       none())                  \
    X(attributes,     "attributes",      JsonMap, Null,    none(),       none())

// Neither entry carries a key constraint, as the key is named by tableKey in Settings. With no id
// or remote_id, a setting is found by its key alone.
#define KV_DB_SETTINGS_COLUMNS(X)                                                               \
    X(key,   "key",   Text,    NotNull, none(), none())                                          \
    X(value, "value", JsonMap, NotNull, none(), none())

// There is no remote_id: a pulled customer is stored with the server's id as its own id, and ids
// below zero belong to customers made at this till, which CatalogWriter::wipe() keeps by deleting
// only ids from 0 up.
#define KV_DB_CUSTOMERS_COLUMNS(X)                                                              \
    X(id,      "id",      Integer, NotNull, none(),    primaryKeyAutoincrement())               \
    X(name,    "name",    Text,    NotNull, none(),    none())                                  \
    X(phone,   "phone",   Text,    Null,    none(),    none())                                  \
    X(email,   "email",   Text,    Null,    none(),    none())                                  \
    X(address, "address", Text,    Null,    none(),    none())                                  \
    X(city,    "city",    Text,    Null,    none(),    none())                                  \
    X(balance, "balance", Real,    NotNull, real(0.0), none())
// clang-format on

struct Categories;
// Declared ahead because the records take their description as a template argument while it is
// still incomplete, and the descriptions name the records in turn.
struct Products;
struct ProductVariants;
struct Settings;
struct Customers;

// Equality covers the local id too, so a category that a pull replaced under a new id differs from
// the row read before, even with the same values from the server.
struct CategoryEntity : RowRecord<CategoryEntity, Categories> {
    KV_DB_CATEGORIES_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const CategoryEntity&) const = default;
};

// insert() asks for the columns that are NotNull and have neither a default nor a generated id:
// remoteId and name. isActive may stay absent because it defaults to true.
struct CategoriesCompanion : ChangeRecord<CategoriesCompanion, Categories> {
    KV_DB_CATEGORIES_COLUMNS(KV_DB_CHANGE_FIELD)
    static CategoriesCompanion insert(std::int64_t remoteId, Json name);
    bool operator==(const CategoriesCompanion&) const = default;
};

struct Categories {
    // Column masks are 64-bit with one bit a column, which limits a list to 64 entries.
    KV_DB_DESCRIPTION("categories", CategoryEntity, CategoriesCompanion, KV_DB_CATEGORIES_COLUMNS)
};

struct ProductEntity : RowRecord<ProductEntity, Products> {
    KV_DB_PRODUCTS_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const ProductEntity&) const = default;
};

// minPrice and isWeighed are not asked for by insert(), as they default to 0.0 and false.
struct ProductsCompanion : ChangeRecord<ProductsCompanion, Products> {
    KV_DB_PRODUCTS_COLUMNS(KV_DB_CHANGE_FIELD)
    static ProductsCompanion insert(std::int64_t remoteId, Json name, std::string sku, double price,
                                    double taxRate);
    bool operator==(const ProductsCompanion&) const = default;
};

struct Products {
    KV_DB_DESCRIPTION("products", ProductEntity, ProductsCompanion, KV_DB_PRODUCTS_COLUMNS)
};

struct ProductVariantEntity : RowRecord<ProductVariantEntity, ProductVariants> {
    KV_DB_PRODUCT_VARIANTS_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const ProductVariantEntity&) const = default;
};

// insert() takes the product's remote_id as productId; passing its local id would tie the variant
// to another product or to none.
struct ProductVariantsCompanion : ChangeRecord<ProductVariantsCompanion, ProductVariants> {
    KV_DB_PRODUCT_VARIANTS_COLUMNS(KV_DB_CHANGE_FIELD)
    static ProductVariantsCompanion insert(std::int64_t remoteId, std::int64_t productId, std::string sku,
                                           double price, double stockQuantity);
    bool operator==(const ProductVariantsCompanion&) const = default;
};

struct ProductVariants {
    KV_DB_DESCRIPTION("product_variants", ProductVariantEntity, ProductVariantsCompanion,
                      KV_DB_PRODUCT_VARIANTS_COLUMNS)
};

struct Setting : RowRecord<Setting, Settings> {
    KV_DB_SETTINGS_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const Setting&) const = default;
};

struct SettingsCompanion : ChangeRecord<SettingsCompanion, Settings> {
    KV_DB_SETTINGS_COLUMNS(KV_DB_CHANGE_FIELD)
    // SQLite's own row number. Never made present by the program; shown in the debug text.
    Value<std::int64_t> rowid;
    static SettingsCompanion insert(std::string key, Json value);
    // rowid takes part in the comparison although it is not in the column list.
    bool operator==(const SettingsCompanion&) const = default;
};

struct Settings {
    KV_DB_DESCRIPTION("settings", Setting, SettingsCompanion, KV_DB_SETTINGS_COLUMNS)
    // The one table keyed by a column of its own rather than by an autoincrementing id.
    static constexpr std::array<std::string_view, 1> tableKey{"key"};
};

struct CustomerEntity : RowRecord<CustomerEntity, Customers> {
    KV_DB_CUSTOMERS_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const CustomerEntity&) const = default;
};

// insert() leaves id absent, and SQLite then generates a positive one, which wipe() treats as a
// pulled customer. A customer that must outlast a full pull needs a negative id set explicitly.
struct CustomersCompanion : ChangeRecord<CustomersCompanion, Customers> {
    KV_DB_CUSTOMERS_COLUMNS(KV_DB_CHANGE_FIELD)
    static CustomersCompanion insert(std::string name);
    bool operator==(const CustomersCompanion&) const = default;
};

struct Customers {
    KV_DB_DESCRIPTION("customers", CustomerEntity, CustomersCompanion, KV_DB_CUSTOMERS_COLUMNS)
};

}  // namespace kv::db
