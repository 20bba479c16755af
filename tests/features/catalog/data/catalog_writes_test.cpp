// Product and category writes: the server first, then the local copy; offline, the local rows and
// the queue.
#include "features/catalog/data/remote/category_remote_data_source.h"
#include "features/catalog/data/remote/product_remote_data_source.h"
#include "platform/private_file.h"
#include "pos_repository_fixture.h"

using namespace kv;
using namespace kv::fake;

namespace {

using CatalogWritesTest = test::PosRepositoryTest;

// Follows one product through create, update and delete against the fake server. The local row is
// looked up by the id the server returned, so each step shows that the copy follows the answer.
TEST_F(CatalogWritesTest, ASavedProductIsStoredAsTheServerKeptIt) {
    const SavedRecord created =
        test::await(online->createProduct(Json{{"name", {{"en", "Saffron"}, {"fr", "Safran"}}},
                                               {"sku", "SAF-1"},
                                               {"price", 35.5},
                                               {"is_weighed", true}}));
    // Stops the test here when no id came back, because the lines below dereference it.
    ASSERT_TRUE(created.id.has_value());
    EXPECT_EQ(created.warning, std::nullopt);
    auto row = productRow(*created.id);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, (Json{{"en", "Saffron"}, {"fr", "Safran"}}));
    EXPECT_EQ(row->sku, "SAF-1");
    EXPECT_EQ(row->price, 35.5);
    EXPECT_TRUE(row->isWeighed);

    test::await(online->updateProduct(*created.id, Json{{"price", 40}}));
    EXPECT_EQ(productRow(*created.id)->price, 40);
    // Counts the rows with this remote id after the update. An update that inserted a second row
    // could still pass the price check above, but would give 2 here.
    EXPECT_EQ(
        db->customSelect("SELECT COUNT(*) AS n FROM products WHERE remote_id = ?", {*created.id})[0]["n"],
        db::SqlValue(std::int64_t{1}))
        << "replaced, not added";

    test::await(online->deleteProduct(*created.id));
    EXPECT_FALSE(productRow(*created.id).has_value());
    EXPECT_EQ(queue->length(), 0u);
}

// The server's product records read one way, whether they answer a save or come with the pull.
TEST_F(CatalogWritesTest, ServerRecordsAreReadByTheCatalogueRules) {
    // One server record and what its local row must hold. The record is the scripted answer to a
    // create, and the other fields are compared with the stored columns.
    struct Case {
        const char* name;
        Json record;
        bool weighed;
        double taxRate;
        Json names;
        double price;
    };
    // Absent fields have expected values too: no tax_rate gives 0, no name gives an empty map, and
    // no price gives 0. In the last case price is null, so sale_price supplies the 9.5.
    const std::vector<Case> cases = {
        {"weighed as 1", Json{{"id", 60}, {"is_weighed", 1}, {"tax_rate", 7}}, true, 7, Json::object(), 0},
        {"weighed as \"1\"", Json{{"id", 61}, {"is_weighed", "1"}, {"name", "Tea"}}, true, 0,
         Json{{"en", "Tea"}}, 0},
        {"not weighed as 0", Json{{"id", 62}, {"is_weighed", 0}, {"name", nullptr}}, false, 0, Json::object(),
         0},
        {"sale price", Json{{"id", 63}, {"price", nullptr}, {"sale_price", 9.5}}, false, 0, Json::object(),
         9.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.scriptOnce("POST", "/api/v1/catalog/products", FakeReply::ok(c.record));
        // The name "x" sent here appears in none of the expected rows. The first case expects an
        // empty name map, which shows that the row is built from the answer and not from the
        // request.
        const SavedRecord saved = test::await(online->createProduct(Json{{"name", "x"}}));
        EXPECT_EQ(saved.warning, std::nullopt);
        const auto row = productRow(c.record["id"].get<std::int64_t>());
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->isWeighed, c.weighed);
        EXPECT_EQ(row->taxRate, c.taxRate);
        EXPECT_EQ(row->name, c.names) << "never the text \"null\"";
        EXPECT_EQ(row->price, c.price);
    }
}

// Variants are merged by id. Variant 700 is stored first, and the answer lists 701 and one without
// an id. The result is two rows: 700 stays although the answer leaves it out, 701 is added, and
// JAM-L is skipped because it has no id to be stored under.
TEST_F(CatalogWritesTest, ARecordWithTwoVariantsOneWithoutIdWritesOneVariantAndKeepsOlderOnes) {
    storeProduct(70, Json{{"en", "Jam"}}, "JAM", {700});
    server.scriptOnce(
        "PUT", "/api/v1/catalog/products/70",
        FakeReply::ok(Json{
            {"id", 70},
            {"name", {{"en", "Jam"}}},
            {"sku", "JAM"},
            {"price", 3},
            {"variants", Json::array({Json{{"id", 701}, {"sku", "JAM-S"}, {"attributes", {{"size", "S"}}}},
                                      Json{{"sku", "JAM-L"}}})}}));
    test::await(online->updateProduct(70, Json{{"price", 3}}));
    const auto variants = variantRows(70);
    // Must hold before the indexed checks below, which also rely on the rows coming back with 700
    // ahead of 701.
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_EQ(variants[0].remoteId, 700);
    EXPECT_EQ(variants[1].remoteId, 701);
    EXPECT_EQ(variants[1].attributes, (Json{{"size", "S"}}));
}

// The server kept the record; only this terminal's copy could not follow. The save is done, with a
// warning, and nothing is queued (a second create would make a duplicate).
TEST_F(CatalogWritesTest, ASaveTheServerKeptIsDoneEvenWhenTheLocalCopyFails) {
    int deliveries = 0;
    // The watch is opened before the save, so the count of 2 below covers the opening list and one
    // more reading after the save, even though no product row was written.
    auto watch = online->watchProducts({}, [&](const ProductPage&) { ++deliveries; });

    // The id is readable but the sku is a number, so the record cannot become a row. The result
    // still carries id 50, since the server has the product.
    server.scriptOnce("POST", "/api/v1/catalog/products", FakeReply::ok(Json{{"id", 50}, {"sku", 12}}));
    const SavedRecord saved = test::await(online->createProduct(Json{{"name", "Odd"}}));
    EXPECT_EQ(saved, (SavedRecord{.id = 50, .warning = PosRepositoryImpl::localCopyWarning()}));
    EXPECT_FALSE(productRow(50).has_value());
    EXPECT_EQ(deliveries, 2) << "the lists are read again";

    // Here the id itself is unusable: "c-9" is not a number. The save still counts as done, but
    // the result has no id to give.
    server.scriptOnce("POST", "/api/v1/catalog/categories",
                      FakeReply::ok(Json{{"id", "c-9"}, {"name", "Odd"}}));
    const SavedRecord category = test::await(online->createCategory(Json{{"name", "Odd"}}));
    EXPECT_EQ(category, (SavedRecord{.id = std::nullopt, .warning = PosRepositoryImpl::localCopyWarning()}));

    // A database that refuses the write.
    db->connection().executeScript(
        "CREATE TRIGGER refuse BEFORE INSERT ON products BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    // The trigger aborts each insert into products from here on, so this part comes last. The
    // answer is sound and its id is returned; only the local write fails, and that ends in the
    // same warning as an unreadable record.
    const SavedRecord refused = test::await(online->createProduct(Json{{"name", "Kept"}}));
    EXPECT_TRUE(refused.id.has_value());
    EXPECT_EQ(refused.warning, PosRepositoryImpl::localCopyWarning());
    EXPECT_EQ(queue->length(), 0u);
}

// An id the server cannot own (beyond 64 bits, 0, negative like the records made at the till) is no
// id: the save is done with a warning and no row is written under a wrapped or borrowed id.
TEST_F(CatalogWritesTest, ARecordWithAnIdOutOfRangeIsNotCopied) {
    // The first value is 2^64 - 1, which would become -1 if forced into a signed 64-bit integer.
    // It is parsed from text so that it arrives as a JSON number, as it would from a server.
    for (const Json& id : {Json::parse("18446744073709551615"), Json(0), Json(-1)}) {
        SCOPED_TRACE(id.dump());
        server.scriptOnce("POST", "/api/v1/catalog/products", FakeReply::ok(Json{{"id", id}, {"sku", "X"}}));
        const SavedRecord saved = test::await(online->createProduct(Json{{"name", "X"}}));
        EXPECT_EQ(saved, (SavedRecord{.id = std::nullopt, .warning = PosRepositoryImpl::localCopyWarning()}));
        server.scriptOnce("POST", "/api/v1/catalog/categories",
                          FakeReply::ok(Json{{"id", id}, {"name", "X"}}));
        const SavedRecord category = test::await(online->createCategory(Json{{"name", "X"}}));
        EXPECT_EQ(category.warning, PosRepositoryImpl::localCopyWarning());
    }
    // Searching by sku finds a stray row under whatever id it was written. The category check
    // below looks for ids of 0 or less, which covers 0, -1 and a wrapped 2^64 - 1.
    EXPECT_EQ(db->customSelect("SELECT COUNT(*) AS n FROM products WHERE sku = 'X'")[0]["n"],
              db::SqlValue(std::int64_t{0}));
    EXPECT_EQ(db->customSelect("SELECT COUNT(*) AS n FROM categories WHERE remote_id <= 0")[0]["n"],
              db::SqlValue(std::int64_t{0}));
}

// An offline create ends in OfflineQueuedException instead of a result, unlike an offline update,
// which returns a record marked as queued. There is no server id yet, so no row is written and the
// queued operation has no remoteId.
TEST_F(CatalogWritesTest, OfflineCreatesAreQueuedAndStoreNothing) {
    const QString picture = QDir(home.path()).filePath("tea.png");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("picture");
    file.close();
    const auto error = errorOf(offline->createProduct(Json{{"name", "Tea"}}, picture));
    EXPECT_TRUE(is<OfflineQueuedException>(error));
    EXPECT_EQ(textOf(error), "Saved offline — will sync automatically when connected.");
    ASSERT_EQ(queue->length(), 1u);
    const QueuedOp op = queue->queue()[0];
    EXPECT_EQ(op.entity, "product");
    EXPECT_EQ(op.operation, "create");
    EXPECT_EQ(op.remoteId, std::nullopt);
    EXPECT_EQ(op.payload, (Json{{"name", "Tea"}}));
    // The queue entry refers to the picture by the path that was passed in.
    EXPECT_EQ(op.imagePath, picture);
    EXPECT_EQ(db->products().select().size(), 0u);

    EXPECT_TRUE(is<OfflineQueuedException>(errorOf(offline->createCategory(Json{{"name", "Teas"}}))));
    EXPECT_EQ(queue->queue()[1].entity, "category");
    EXPECT_EQ(db->categories().select().size(), 0u);
}

// An offline update changes only the columns named in the patch, then queues the operation. The
// result has queued set and no warning.
TEST_F(CatalogWritesTest, AnOfflineUpdatePatchesTheNamedColumnsAndIsQueued) {
    storeProduct(80, Json{{"en", "Honey"}}, "HON");
    // An explicit null clears the category, whereas a key left out keeps its column. The weighed
    // flag is sent as 1 and stored as true.
    const SavedRecord saved = test::await(
        offline->updateProduct(80, Json{{"price", 12.5}, {"category_id", nullptr}, {"is_weighed", 1}}));
    EXPECT_EQ(saved, (SavedRecord{.id = 80, .queued = true}));
    auto row = productRow(80);
    EXPECT_EQ(row->price, 12.5);
    EXPECT_EQ(row->categoryId, std::nullopt);
    EXPECT_TRUE(row->isWeighed);
    // Description and wholesale price were not in the patch, so they keep the values set by
    // storeProduct. Replacing the whole row would lose them.
    EXPECT_EQ(row->description, (Json{{"en", "kept"}}));
    EXPECT_EQ(row->wholesalePrice, 4);

    // A value of the wrong kind leaves the row as it was; the update is queued all the same.
    test::await(offline->updateProduct(80, Json{{"sku", 12}, {"price", 99}}));
    // The patch is applied whole or not at all. The price of 99 was valid, but it came with a
    // numeric sku, so the row stays at 12.5.
    EXPECT_EQ(productRow(80)->price, 12.5);
    ASSERT_EQ(queue->length(), 2u);
    EXPECT_EQ(queue->queue()[1].remoteId, 80);
    EXPECT_EQ(queue->queue()[1].operation, "update");

    // No category 5 is stored locally, yet the update is queued as the third entry.
    test::await(offline->updateCategory(5, Json{{"name", "Drinks"}, {"parent_id", nullptr}}));
    EXPECT_EQ(queue->length(), 3u);
}

// An offline delete takes the product together with its variants 901 and 902, so no variant is
// left without its product. The deletes are queued in the order they were made.
TEST_F(CatalogWritesTest, AnOfflineDeleteRemovesTheRowsAtOnce) {
    storeProduct(90, Json{{"en", "Olives"}}, "OLV", {901, 902});
    db->insertCatalog({{.id = 1, .name = Json{{"en", "Groceries"}}}}, {}, {}, Json::object());
    test::await(offline->deleteProduct(90));
    EXPECT_FALSE(productRow(90).has_value());
    EXPECT_TRUE(variantRows(90).empty());
    test::await(offline->deleteCategory(1));
    EXPECT_FALSE(categoryRow(1).has_value());
    ASSERT_EQ(queue->length(), 2u);
    // A delete carries no data; the remoteId is all that identifies the record.
    EXPECT_EQ(queue->queue()[0].payload, Json::object());
    EXPECT_EQ(queue->queue()[0].remoteId, 90);
    EXPECT_EQ(queue->queue()[1].entity, "category");
}

// A full disk: the queue file cannot take a change made offline, so the change fails and the
// local rows show nothing of it.
TEST_F(CatalogWritesTest, AnOfflineChangeTheQueueCannotKeepFailsAndLeavesTheRows) {
    storeProduct(80, Json{{"en", "Honey"}}, "HON", {801});
    // Adds only the category. The empty product and variant lists do not remove product 80 stored
    // just above, as the checks at the end confirm.
    db->insertCatalog({{.id = 1, .name = Json{{"en", "Groceries"}}}}, {}, {}, Json::object());
    const QString queueFile = LocalJsonCache::file(OfflineQueueService::listName());
    // mkpath creates a directory at the path of the queue file, so writing the file fails without
    // the disk having to be full.
    ASSERT_TRUE(QDir().mkpath(queueFile));  // where the queue file would go: no file can take its place

    EXPECT_TRUE(is<FileWriteError>(errorOf(offline->updateProduct(80, Json{{"price", 12.5}}))));
    EXPECT_TRUE(is<FileWriteError>(errorOf(offline->deleteProduct(80))));
    EXPECT_TRUE(is<FileWriteError>(errorOf(offline->updateCategory(1, Json{{"name", "Drinks"}}))));
    EXPECT_TRUE(is<FileWriteError>(errorOf(offline->deleteCategory(1))));
    EXPECT_TRUE(is<FileWriteError>(errorOf(offline->createProduct(Json{{"name", "Tea"}}))));

    // The failed operations must not linger in the queue's own list either, or it would count
    // changes that the caller was told had failed.
    EXPECT_EQ(queue->length(), 0u);
    ASSERT_TRUE(productRow(80).has_value());
    // 5 is the price storeProduct gives, not the 12.5 that was attempted. A row changed without a
    // queued operation would differ from the server with nothing left to send.
    EXPECT_EQ(productRow(80)->price, 5);
    EXPECT_EQ(variantRows(80).size(), 1u);
    ASSERT_TRUE(categoryRow(1).has_value());
    EXPECT_EQ(categoryRow(1)->name, (Json{{"en", "Groceries"}}));
}

// A refusal is a failure: the local rows stay as they are and nothing is queued.
TEST_F(CatalogWritesTest, RefusalsChangeNothingLocally) {
    storeProduct(101, Json{{"en", "Tomatoes"}}, "TOM", {1011});
    db->insertCatalog({{.id = 3, .name = Json{{"en", "Dairy"}}}}, {}, {}, Json::object());

    // The refusal is in the body: success is false, and its message becomes the text of the error.
    // The category delete below has no message and must fail all the same.
    server.scriptOnce("DELETE", "/api/v1/catalog/products/101",
                      FakeReply::json(Json{{"success", false}, {"message", "Product has sales."}}));
    const auto productError = errorOf(online->deleteProduct(101));
    EXPECT_EQ(textOf(productError), "Product has sales.");
    EXPECT_TRUE(productRow(101).has_value());
    EXPECT_EQ(variantRows(101).size(), 1u);

    server.scriptOnce("DELETE", "/api/v1/catalog/categories/3", FakeReply::json(Json{{"success", false}}));
    EXPECT_NE(errorOf(online->deleteCategory(3)), nullptr);
    EXPECT_TRUE(categoryRow(3).has_value());

    // A 422 answer with errors per field surfaces as the category source's own
    // ValidationException, so a caller can tell it from other failures.
    server.scriptOnce("PUT", "/api/v1/catalog/categories/3",
                      FakeReply::json(Json{{"errors", {{"name", {"The name field is required."}}}}}, 422));
    const auto invalid = errorOf(online->updateCategory(3, Json{{"name", ""}}));
    EXPECT_TRUE(is<category_source::ValidationException>(invalid));
    EXPECT_EQ(categoryRow(3)->name, (Json{{"en", "Dairy"}}));

    // A 500 means the server was reached, so it is not handled like being offline: the update
    // fails, the price stays at 5, and the queue remains empty.
    server.scriptOnce("PUT", "/api/v1/catalog/products/101", FakeReply::error(500, "Server Error"));
    EXPECT_NE(errorOf(online->updateProduct(101, Json{{"price", 1}})), nullptr);
    EXPECT_EQ(productRow(101)->price, 5);
    EXPECT_EQ(queue->length(), 0u);
}

// Deleting a category does not cascade. Product 95 keeps category id 1 although that category row
// is gone, so code that reads products must cope with an id that has no category.
TEST_F(CatalogWritesTest, DeletingACategoryLeavesItsProductsCategory) {
    storeProduct(95, Json{{"en", "Milk"}}, "MLK");  // in category 1
    db->insertCatalog({{.id = 1, .name = Json{{"en", "Fruits"}}}}, {}, {}, Json::object());
    test::await(online->deleteCategory(1));
    EXPECT_FALSE(categoryRow(1).has_value());
    EXPECT_EQ(productRow(95)->categoryId, 1);
}

TEST_F(CatalogWritesTest, ASavedProductIsFoundAtOnceByALiteralSearch) {
    // Both variables are captured by reference and declared before the watch, so they outlive it.
    // Each delivery appends its ids, and the last entry is the current result.
    std::vector<std::vector<std::int64_t>> lists;
    bool pending = false;  // the search's texts were still being built for the last page
    auto watch = online->watchProducts({.searchText = "100%"}, [&](const ProductPage& page) {
        std::vector<std::int64_t> ids;
        for (const auto& p : page.products) ids.push_back(p.id);
        lists.push_back(ids);
        pending = page.pending;
    });
    // A decoy for the search: if the percent sign in "100%" acted as a wildcard, this name would
    // match too and the final list would hold two ids.
    storeProduct(96, Json{{"en", "100 g jar"}}, "JAR");  // "100" but no percent sign
    const SavedRecord saved =
        test::await(online->createProduct(Json{{"name", {{"en", "100% juice"}}}, {"sku", "J1"}}));
    // Pages may arrive while the search texts are still being built, so the test waits for one
    // that is complete. As pending starts out false, the check below is still needed before back()
    // is called.
    ASSERT_TRUE(test::spinUntil([&] { return !pending; }, 20000));
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back(), (std::vector<std::int64_t>{*saved.id}));
}

// A stock adjustment has no offline form. Online it is one request whose answer is returned;
// offline it fails with a network error and leaves the queue empty.
TEST_F(CatalogWritesTest, StockAdjustmentsGoToTheServerOnly) {
    const Json result =
        test::await(online->adjustStock(109, "add", 5, "adjustment", "Adjusted via POS admin"));
    // Compares the two quantities in the answer with each other, so the test does not depend on
    // the stock the fake server starts with.
    EXPECT_EQ(result["quantity_after"].get<double>(), result["quantity_before"].get<double>() + 5);
    const auto sent = server.requestsTo("POST", "/api/v1/catalog/stock/adjust");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json(), (Json{{"product_id", 109},
                                    {"quantity", 5.0},
                                    {"type", "add"},
                                    {"reason", "adjustment"},
                                    {"note", "Adjusted via POS admin"}}));

    const auto error = errorOf(offline->adjustStock(109, "set", 1, "x", "y"));
    EXPECT_TRUE(isNetworkException(error));
    EXPECT_EQ(queue->length(), 0u);
}

}  // namespace
