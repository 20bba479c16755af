/*
 * Checks how the database takes in a catalogue from the back office, wipes it, replaces it and
 * keeps customers made at the till apart from the server's. The builders produce small rows with
 * predictable ids and texts, the fixture records the table announcements, and a JSON snapshot of
 * the catalogue tables shows whether a failed call left a trace. Tests usually import the sample,
 * clear the recorded announcements, then make the call under test, so that what remains recorded
 * belongs to that call alone. Expected ids and totals depend on that order of calls and on tables
 * that start empty.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "db_test_support.h"

using namespace kv;
using namespace kv::db;

namespace {

// Texts follow the id, so product(10, {100}) has the sku "SKU-10" and one variant "V-100". The
// category is 1 for every product, even where a test stores no such category: the full replacement
// imports product 20 beside category 5 alone and succeeds.
CatalogProduct product(std::int64_t id, std::vector<std::int64_t> variantIds = {}) {
    CatalogProduct p;
    p.id = id;
    p.name = Json{{"en", "Product " + std::to_string(id)}, {"ar", "منتج"}};
    p.sku = "SKU-" + std::to_string(id);
    p.price = 10;
    p.minPrice = 8;
    // Halves such as 7.5 and 4.5 are exact in binary, so the tests can compare them with plain
    // equality after a round trip through SQLite.
    p.wholesalePrice = 7.5;
    p.taxRate = 20;
    p.categoryId = 1;
    for (auto v : variantIds) {
        CatalogVariant variant;
        variant.id = v;
        variant.productId = 999;  // the import stores the enclosing product's id instead
        variant.sku = "V-" + std::to_string(v);
        variant.price = 11;
        variant.stockQuantity = 4.5;
        variant.attributes = Json{{"size", "L"}};
        p.variants.push_back(variant);
    }
    return p;
}

CatalogCategory category(std::int64_t id, std::optional<std::int64_t> parent = std::nullopt) {
    return CatalogCategory{id, parent, Json{{"en", "Category " + std::to_string(id)}}, "img/c.png"};
}

// The listener is attached by a member initializer, so db must be usable as soon as the base class
// is constructed, before any test body runs.
class CatalogImportTest : public kv::test::DatabaseTest {
protected:
    // Declared before the subscription, which makes it outlive the listener that writes into it:
    // members are destroyed in reverse order. One element is one announcement, so the size also
    // tells how many were made.
    std::vector<TableSet> announcements;
    Subscription bus = db->tableUpdates().listen([this](const TableSet& t) { announcements.push_back(t); });

    // Later expectations count on these details: product 10 has two variants and product 11 none,
    // customer 7 has no phone, and category 2 is a child of category 1.
    void importSample() {
        db->insertCatalog({category(1), category(2, 1)},
                          {Json{{"id", 7}, {"name", "A"}, {"balance", 12}},
                           Json{{"id", 8}, {"name", "B"}, {"phone", "0600"}, {"balance", 1.5}}},
                          {product(10, {100, 101}), product(11)}, Json{{"currency", "DH"}, {"locale", "fr"}});
    }

    // Every row of the five catalogue tables, as JSON.
    Json catalogueSnapshot() {
        Json out = Json::object();
        // Generic because the tables return rows of different types; toJson is what they share.
        // The array is set before the loop, so an empty table appears as [] rather than as a
        // missing key, which the comparison with an all-empty catalogue relies on.
        auto add = [&](const char* name, const auto& rows) {
            out[name] = Json::array();
            for (const auto& r : rows) out[name].push_back(r.toJson());
        };
        add("categories", db->categories().select());
        add("products", db->products().select());
        add("product_variants", db->productVariants().select());
        add("settings", db->settings().select());
        add("customers", db->customers().select());
        return out;
    }
};

TEST_F(CatalogImportTest, EmptyImportChangesAndAnnouncesNothing) {
    db->insertCatalog({}, {}, {}, Json::object());
    EXPECT_EQ(catalogueSnapshot()["products"], Json::array());
    EXPECT_TRUE(announcements.empty());
}

// The expected vector has a single element naming all five tables, so an announcement per table
// would fail here as much as a missing one.
TEST_F(CatalogImportTest, WritesEveryTableAsMappedInOneAnnouncement) {
    importSample();
    EXPECT_EQ(
        announcements,
        (std::vector<TableSet>{{"categories", "customers", "product_variants", "products", "settings"}}));

    const auto categories = db->categories().select();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[1].remoteId, 2);
    EXPECT_EQ(categories[1].parentId, 1);
    EXPECT_EQ(categories[1].image, "img/c.png");
    // The builder never sets this flag; it comes out true by default.
    EXPECT_TRUE(categories[1].isActive);

    const auto products = db->products().select(Query{}.orderedBy("\"remote_id\""));
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].name["ar"], "منتج");
    EXPECT_EQ(products[0].minPrice, 8.0);
    EXPECT_EQ(products[0].wholesalePrice, 7.5);
    EXPECT_EQ(products[0].categoryId, 1);
    EXPECT_EQ(products[0].barcode, std::nullopt);

    const auto variants = db->productVariants().select(Query{}.orderedBy("\"remote_id\""));
    ASSERT_EQ(variants.size(), 2u);  // product 11 has none
    // The builder put 999 in the variant, so 10 proves that the id was taken from the enclosing
    // product.
    EXPECT_EQ(variants[0].productId, 10);
    EXPECT_EQ(variants[1].productId, 10);
    EXPECT_EQ(variants[0].attributes, (Json{{"size", "L"}}));

    // Customers are looked up by "id", which is the server's own number, whereas categories and
    // products keep it in "remote_id" beside a local id.
    const auto customers = db->customers().select(Query{}.orderedBy("\"id\""));
    ASSERT_EQ(customers.size(), 2u);
    // Comparing the whole entity also proves that an absent phone stays unset and that nothing
    // else was filled in.
    EXPECT_EQ(customers[0], (CustomerEntity{.id = 7, .name = "A", .balance = 12.0}));
    EXPECT_EQ(customers[1].phone, "0600");

    // A setting's value is stored wrapped in an object under "v", so plain texts, booleans and
    // null all have the same outer shape.
    EXPECT_EQ(db->settings().selectSingle(Query::filter("\"key\" = ?", "locale"))->value,
              (Json{{"v", "fr"}}));
}

TEST_F(CatalogImportTest, ReimportReplacesAndUpdatesButNeverDeletes) {
    // Two settings exist beforehand: "currency" is in the import and must be overwritten, "other"
    // is not and must survive.
    db->settings().insert(SettingsCompanion::insert("currency", Json{{"v", "EUR"}}));
    db->settings().insert(SettingsCompanion::insert("other", Json{{"v", true}}));
    importSample();
    const auto firstIds = db->categories().select();

    // Smaller than the sample on purpose: category 2, product 11, variant 101, customer 8 and
    // "locale" are left out, and the checks below expect them all to remain.
    db->insertCatalog({category(1)}, {Json{{"id", 7}, {"name", "A"}, {"balance", 0}}}, {product(10, {100})},
                      Json{{"currency", "DH"}, {"nothing", nullptr}});

    const auto categories = db->categories().select(Query{}.orderedBy("\"remote_id\""));
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_NE(categories[0].id, firstIds[0].id);           // replaced whole, under a new id
    EXPECT_EQ(db->productVariants().select().size(), 2u);  // variant 101 stays
    EXPECT_EQ(db->products().select().size(), 2u);
    // The imported balance replaces the stored one: 12 becomes 0, it is not added to.
    EXPECT_EQ(db->customers().selectSingle(Query::filter("\"id\" = ?", 7))->balance, 0.0);
    EXPECT_EQ(db->customers().select().size(), 2u);
    std::map<std::string, Json> settings;
    for (const auto& s : db->settings().select()) settings[s.key] = s.value;
    EXPECT_EQ(settings.at("currency"), (Json{{"v", "DH"}}));
    EXPECT_EQ(settings.at("other"), (Json{{"v", true}}));
    EXPECT_EQ(settings.at("locale"), (Json{{"v", "fr"}}));
    // A null setting is stored as a wrapped null; it neither removes the key nor is skipped.
    EXPECT_EQ(settings.at("nothing"), (Json{{"v", nullptr}}));
}

TEST_F(CatalogImportTest, CustomerObjectOfTheWrongShapeFailsTheWholeImportBeforeAnyWrite) {
    // A missing phone is not among the cases because it is allowed, but one of the wrong type is
    // refused. A negative id is refused too, as that range belongs to customers made at the till.
    const std::vector<std::pair<const char*, Json>> cases = {
        {"balance null", Json{{"id", 7}, {"name", "A"}, {"balance", nullptr}}},
        {"balance missing", Json{{"id", 7}, {"name", "A"}}},
        {"balance text", Json{{"id", 7}, {"name", "A"}, {"balance", "12"}}},
        {"id missing", Json{{"name", "A"}, {"balance", 1}}},
        {"id text", Json{{"id", "7"}, {"name", "A"}, {"balance", 1}}},
        {"id decimal", Json{{"id", 7.5}, {"name", "A"}, {"balance", 1}}},
        {"id negative", Json{{"id", -3}, {"name", "A"}, {"balance", 1}}},
        {"name missing", Json{{"id", 7}, {"balance", 1}}},
        {"phone number", Json{{"id", 7}, {"name", "A"}, {"phone", 600}, {"balance", 1}}},
        {"not an object", Json::array({7, "A"})},
    };
    // The bad customer follows a good one, with valid categories, products and settings around
    // them, so one wrong object must stop everything. Nothing is cleaned between cases: a row
    // written by any of them would show in the snapshot after the loop.
    for (const auto& [what, customer] : cases) {
        EXPECT_THROW(
            db->insertCatalog({category(1)}, {Json{{"id", 1}, {"name", "Fine"}, {"balance", 0}}, customer},
                              {product(10, {100})}, Json{{"currency", "DH"}}),
            InvalidDataError)
            << what;
    }
    EXPECT_EQ(catalogueSnapshot(), (Json{{"categories", Json::array()},
                                         {"products", Json::array()},
                                         {"product_variants", Json::array()},
                                         {"settings", Json::array()},
                                         {"customers", Json::array()}}));
    EXPECT_TRUE(announcements.empty());
}

TEST_F(CatalogImportTest, SqliteErrorPartWayRollsTheImportBack) {
    importSample();
    const Json before = catalogueSnapshot();
    announcements.clear();

    // Placed after product 10 in the list, so the failure comes once an earlier product has been
    // handled and there is work to undo.
    auto broken = product(12);
    broken.price = std::nan("");  // SQLite stores NaN as NULL, which the NOT NULL price refuses
    EXPECT_THROW(db->insertCatalog({category(3)}, {Json{{"id", 9}, {"name", "C"}, {"balance", 0}}},
                                   {product(10, {100}), broken}, Json{{"currency", "USD"}}),
                 DatabaseError);
    // Category 3, customer 9 and the "USD" currency must be absent, and the rewritten product 10
    // must be back as it was.
    EXPECT_EQ(catalogueSnapshot(), before);
    EXPECT_TRUE(announcements.empty());
}

TEST_F(CatalogImportTest, WipeEmptiesTheCatalogueInOneTransactionAndLeavesSales) {
    importSample();
    // The lambda is called on the spot to set the optional customer before the insert. The order
    // names customer 7, whose row the wipe deletes.
    const std::int64_t orderId = db->orders().insert([] {
        auto o = OrdersCompanion::insert("u-1", 12, 2, 10);
        o.customerId = 7;
        return o;
    }());
    db->orderItems().insert(OrderItemsCompanion::insert(orderId, 10, "Tea", 1, 12, 2));
    db->shifts().insert(ShiftsCompanion::insert(1, 1, QDateTime::fromSecsSinceEpoch(5)));
    db->cashTransactions().insert(CashTransactionsCompanion::insert(1, 1, "drop", -5));
    announcements.clear();

    db->clearAll();
    for (const auto* table : {"products", "categories", "product_variants", "settings", "customers"}) {
        EXPECT_EQ(count(table), 0) << table;
    }
    // The order keeps the number 7 although no such customer is left.
    EXPECT_EQ(db->orders().select().at(0).customerId, 7);
    EXPECT_EQ(count("order_items"), 1);
    EXPECT_EQ(count("shifts"), 1);
    EXPECT_EQ(count("cash_transactions"), 1);
    EXPECT_EQ(
        announcements,
        (std::vector<TableSet>{{"categories", "customers", "product_variants", "products", "settings"}}));

    announcements.clear();
    db->clearAll();  // nothing left to delete: nothing announced
    EXPECT_TRUE(announcements.empty());
}

TEST_F(CatalogImportTest, FullReplacementIsOneTransaction) {
    importSample();
    announcements.clear();

    // Unlike insertCatalog, this drops what the new catalogue lacks, so row 0 of each table below
    // can only be a new one.
    db->replaceCatalog({category(5)}, {Json{{"id", 8}, {"name", "B2"}, {"balance", 3}}}, {product(20)},
                       Json{{"locale", "ar"}});
    EXPECT_EQ(db->categories().select().at(0).remoteId, 5);
    EXPECT_EQ(db->products().select().at(0).remoteId, 20);
    EXPECT_EQ(count("product_variants"), 0);
    EXPECT_EQ(db->customers().select().at(0).name, "B2");
    EXPECT_EQ(db->settings().select().at(0).key, "locale");
    // Deleting the old rows and writing the new ones are announced together; two steps would give
    // two entries.
    EXPECT_EQ(announcements.size(), 1u);

    // A replacement that fails, before or while it runs, leaves the previous catalogue, never an empty one.
    const Json before = catalogueSnapshot();
    auto broken = product(21);
    broken.taxRate = std::nan("");
    // This call fails while writing, at the tax rate of product 21, after product 22. The next
    // fails on the customer's shape, having neither name nor balance.
    EXPECT_THROW(db->replaceCatalog({category(6)}, {}, {product(22), broken}, Json::object()), DatabaseError);
    EXPECT_THROW(db->replaceCatalog({}, {Json{{"id", 1}}}, {}, Json::object()), InvalidDataError);
    EXPECT_EQ(catalogueSnapshot(), before);
    EXPECT_EQ(announcements.size(), 1u);
}

TEST_F(CatalogImportTest, TillCustomersNeverCollideWithServerCustomers) {
    auto walkIn = CustomersCompanion::insert("Till one");
    walkIn.id = 1;  // ignored: a till customer always takes a fresh negative id
    walkIn.balance = 30;
    EXPECT_EQ(db->insertTillCustomer(walkIn), -1);
    importSample();  // server customers 7 and 8
    // The count goes on from -1 to -2; the server customers imported in between do not affect it.
    EXPECT_EQ(db->insertTillCustomer(CustomersCompanion::insert("Till two")), -2);
    const std::int64_t orderId = db->orders().insert([] {
        auto o = OrdersCompanion::insert("u-1", 30, 0, 30);
        o.customerId = -1;
        return o;
    }());

    // A server customer with the same magnitude of id, a full re-import and a wipe leave them alone.
    db->insertCatalog({}, {Json{{"id", 1}, {"name", "Server one"}, {"balance", 0}}}, {}, Json::object());
    db->replaceCatalog({}, {Json{{"id", 2}, {"name", "Server two"}, {"balance", 0}}}, {}, Json::object());
    auto till = db->customers().select(Query::filter("\"id\" < 0").orderedBy("\"id\" DESC"));
    ASSERT_EQ(till.size(), 2u);
    EXPECT_EQ(till[0], (CustomerEntity{.id = -1, .name = "Till one", .balance = 30}));
    EXPECT_EQ(till[1].name, "Till two");
    // Customers 1, 7 and 8 went with the replacement, which leaves customer 2 alone.
    EXPECT_EQ(db->customers().select(Query::filter("\"id\" >= 0")).size(), 1u);

    db->clearAll();
    // The wipe removes customer 2 as well, so the two rows left are the till's.
    EXPECT_EQ(db->customers().select().size(), 2u);
    EXPECT_EQ(db->orders().selectSingle(Query::filter("\"id\" = ?", orderId))->customerId, -1);
    EXPECT_EQ(db->insertTillCustomer(CustomersCompanion::insert("Till three")), -3);
}

// The back office answered a till customer's id: the row takes it (or, when a pulled row has it
// already, that row takes the till row's balance on top of its own), and so do the orders that name
// the till customer, in their payment details too. Done again it changes nothing; the till's ids
// that went are never given again.
TEST_F(CatalogImportTest, ATillCustomerTakesTheServersIdWithTheirOrders) {
    importSample();  // server customers 7 (balance 12) and 8
    auto salma = CustomersCompanion::insert("Salma");
    salma.phone = std::string("0611");
    salma.balance = 40;
    ASSERT_EQ(db->insertTillCustomer(salma), -1);
    auto a = CustomersCompanion::insert("A");
    a.balance = 5;
    ASSERT_EQ(db->insertTillCustomer(a), -2);
    // Writes the customer's id both in the order's column and in its payment details, since the
    // two must change together when the id does.
    const auto addOrder = [&](const char* uuid, std::int64_t customer) {
        auto o = OrdersCompanion::insert(uuid, 40, 0, 40);
        o.customerId = customer;
        o.paymentDetails = Json{{"due", 40.0}, {"customer_id", customer}};
        return db->orders().insert(o);
    };
    const auto salmasOrder = addOrder("u-1", -1);
    const auto aOrder = addOrder("u-2", -2);
    const auto otherOrder = addOrder("u-3", 8);
    const auto orderRow = [&](std::int64_t id) {
        return *db->orders().selectSingle(Query::filter("\"id\" = ?", id));
    };
    announcements.clear();

    EXPECT_TRUE(db->recordCustomerServerId(-1, 9));  // no row 9 here: the row takes the id
    EXPECT_EQ(db->customers().selectSingle(Query::filter("\"id\" = 9")),
              (CustomerEntity{.id = 9, .name = "Salma", .phone = "0611", .balance = 40}));
    EXPECT_EQ(orderRow(salmasOrder).customerId, 9);
    EXPECT_EQ(orderRow(salmasOrder).paymentDetails, (Json{{"due", 40.0}, {"customer_id", 9}}));
    // Both tables are announced at once, so a listener is not told of the new customer id before
    // the orders carry it.
    EXPECT_EQ(announcements, (std::vector<TableSet>{{"customers", "orders"}}));

    EXPECT_TRUE(db->recordCustomerServerId(-2, 7));  // row 7 pulled: one account, both balances
    // 12 pulled from the server plus 5 from the till row gives 17.
    EXPECT_EQ(db->customers().selectSingle(Query::filter("\"id\" = 7"))->balance, 17);
    EXPECT_EQ(orderRow(aOrder).customerId, 7);
    // Customer 8 was never a till customer, so this order must come through both calls unchanged.
    EXPECT_EQ(orderRow(otherOrder).customerId, 8);
    EXPECT_EQ(orderRow(otherOrder).paymentDetails, (Json{{"due", 40.0}, {"customer_id", 8}}));
    EXPECT_TRUE(db->customers().select(Query::filter("\"id\" < 0")).empty());
    // The replaced ids still lead to the current ones after their rows are gone; an id that was
    // never replaced, such as 8, is returned as it is.
    EXPECT_EQ(db->currentCustomerId(-1), 9);
    EXPECT_EQ(db->currentCustomerId(-2), 7);
    EXPECT_EQ(db->currentCustomerId(8), 8);

    announcements.clear();
    // False means there was nothing left to do. Adding the till balance a second time would give
    // 22 instead of 17.
    EXPECT_FALSE(db->recordCustomerServerId(-2, 7));
    EXPECT_EQ(db->customers().selectSingle(Query::filter("\"id\" = 7"))->balance, 17);
    EXPECT_TRUE(announcements.empty());
    // No negative row is left at this point, so the next id cannot be worked out from the stored
    // customers alone: that would give -1 again, which already stands for customer 9.
    EXPECT_EQ(db->insertTillCustomer(CustomersCompanion::insert("Next")), -3);
}

}  // namespace
