/*
 * These tests pin down how receipt settings are stored and read back, what the format names look
 * like, when a logo prints and what the sample order for previews holds. The storage tests run a
 * real ReceiptSettingsStorage over an in-memory store wrapped in a counter, so they can check both
 * the stored text and how many store calls it took. Values are seeded straight into the wrapped
 * store's entries, or saved through the storage and inspected there. The last three tests need no
 * store and work on plain values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "features/documents/data/receipt_settings.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;

namespace {

// The in-memory store, counting how the settings reach it.
class CountingStore final : public SecureStore {
public:
    // Public so that tests can seed entries and set failAll directly, without touching the
    // counters below.
    test::MemorySecureStore inner;
    // Single-key and bulk calls are counted apart, which is how a test tells one bulk call from a
    // loop over the keys. Removals and key checks are not counted.
    int reads = 0, readManys = 0, writes = 0, writeManys = 0;

    std::optional<QString> read(const QString& key) override {
        ++reads;
        return inner.read(key);
    }
    void write(const QString& key, const QString& value) override {
        ++writes;
        inner.write(key, value);
    }
    void remove(const QString& key) override { inner.remove(key); }
    bool containsKey(const QString& key) override { return inner.containsKey(key); }
    // Forwards to the inner object, so whatever that object does to gather the keys cannot raise
    // reads here.
    std::map<QString, QString> readMany(const QStringList& keys) override {
        ++readManys;
        return inner.readMany(keys);
    }
    void writeMany(const std::map<QString, QString>& values) override {
        ++writeManys;
        inner.writeMany(values);
    }
};

// GoogleTest builds a new fixture for each test, so the store starts empty and the counters at
// zero. The store must stay declared before the storage, which is initialised from it.
class ReceiptSettingsStorageTest : public ::testing::Test {
protected:
    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
    ReceiptSettingsStorage storage{store};

    // Bypasses write(), so the counters stay put. Entries already present are kept, so a caller
    // that wants just this one key must clear the map first.
    ReceiptSettings loadWith(const QString& key, const QString& value) {
        store->inner.entries[key] = value;
        return storage.load();
    }
};

TEST_F(ReceiptSettingsStorageTest, NothingStoredGivesTheDefaults) {
    const ReceiptSettings s = storage.load();
    EXPECT_EQ(s.merchantName, "Kortiva Shop");
    EXPECT_EQ(s.merchantAddress, "123 Main St, Casablanca");
    EXPECT_EQ(s.merchantPhone, "+212 600 000 000");
    EXPECT_EQ(s.merchantEmail, "");
    EXPECT_EQ(s.merchantWebsite, "");
    EXPECT_EQ(s.merchantTaxId, "");
    EXPECT_EQ(s.format, ReceiptFormat::mm80);
    EXPECT_EQ(s.logoPath, std::nullopt);
    // The five switches that are on by default; the barcode, checked below, is the one that starts
    // off.
    EXPECT_TRUE(s.showLogo && s.taxEnabled && s.showTaxBreakdown && s.showOrderNumber && s.showDateTime);
    EXPECT_EQ(s.taxRate, 20);
    EXPECT_EQ(s.taxLabel, "TVA");
    EXPECT_FALSE(s.showBarcode);
    EXPECT_EQ(s.footerNote, "Thank You!");
}

// Unrecognised text falls back to the field's default. A switch that starts on goes off only for
// exactly "false", so "False" leaves the logo on; the barcode, which starts off, goes on only for
// exactly "true". Texts differ: a missing merchant name gives "Kortiva Shop", but a stored empty
// one stays empty.
TEST_F(ReceiptSettingsStorageTest, StoredTextsAreReadByTheirRules) {
    struct Case {
        const char* key;
        const char* stored;
        std::function<bool(const ReceiptSettings&)> holds;
        const char* what;
    };
    const std::vector<Case> cases{
        {"receipt_format", "a4", [](auto& s) { return s.format == ReceiptFormat::a4; }, "a4"},
        {"receipt_format", "mm58", [](auto& s) { return s.format == ReceiptFormat::mm58; }, "mm58"},
        {"receipt_format", "A4", [](auto& s) { return s.format == ReceiptFormat::mm80; }, "case counts"},
        {"receipt_format", "thermal", [](auto& s) { return s.format == ReceiptFormat::mm80; },
         "unknown name"},
        {"receipt_show_logo", "False", [](auto& s) { return s.showLogo; }, "only false is off"},
        {"receipt_show_logo", "false", [](auto& s) { return !s.showLogo; }, "false is off"},
        {"receipt_show_date_time", "", [](auto& s) { return s.showDateTime; }, "empty is on"},
        {"receipt_show_barcode", "TRUE", [](auto& s) { return !s.showBarcode; }, "only true is on"},
        {"receipt_show_barcode", "true", [](auto& s) { return s.showBarcode; }, "true is on"},
        {"receipt_tax_rate", "abc", [](auto& s) { return s.taxRate == 20; }, "not a number"},
        {"receipt_tax_rate", "", [](auto& s) { return s.taxRate == 20; }, "empty rate"},
        {"receipt_tax_rate", "nan", [](auto& s) { return s.taxRate == 20; }, "not a finite number"},
        {"receipt_tax_rate", "5.5", [](auto& s) { return s.taxRate == 5.5; }, "5.5"},
        {"receipt_tax_rate", "7", [](auto& s) { return s.taxRate == 7; }, "a whole rate"},
        {"receipt_logo_path", "", [](auto& s) { return !s.logoPath; }, "empty logo is none"},
        {"receipt_logo_path", "/srv/logo.png", [](auto& s) { return s.logoPath == "/srv/logo.png"; }, "logo"},
        {"receipt_merchant_name", "", [](auto& s) { return s.merchantName.isEmpty(); }, "empty name stays"},
        {"receipt_footer_note", "", [](auto& s) { return s.footerNote.isEmpty(); }, "empty note stays"},
    };
    for (const auto& c : cases) {
        // Leaves each case with a single stored key, so the other fields load as missing.
        store->inner.entries.clear();
        EXPECT_TRUE(c.holds(loadWith(QString::fromLatin1(c.key), QString::fromUtf8(c.stored)))) << c.what;
    }
}

// All seventeen fields get a value other than their default. A field forgotten by save or load
// would come back as its default instead of the value set here.
TEST_F(ReceiptSettingsStorageTest, ASavedRecordLoadsBackWholeInOneReadAndOneWrite) {
    ReceiptSettings s;
    s.merchantName = QString::fromUtf8("Épicerie Atlas");
    // Empty on purpose: it has to return as empty, not as the default address.
    s.merchantAddress = "";
    s.merchantPhone = "0522 00 00 00";
    s.merchantEmail = "shop@example.com";
    s.merchantWebsite = "example.com";
    s.merchantTaxId = "ICE 001";
    s.format = ReceiptFormat::a5;
    s.logoPath = "/home/shop/logo.png";
    s.showLogo = false;
    s.taxEnabled = false;
    s.taxRate = 7.5;
    s.taxLabel = "VAT";
    s.showTaxBreakdown = false;
    s.showOrderNumber = false;
    s.showDateTime = false;
    s.showBarcode = true;
    s.footerNote = "Merci\nA bientot";
    storage.save(s);
    EXPECT_EQ(store->writeManys, 1);
    EXPECT_EQ(store->writes, 0) << "one change, not seventeen";
    // One entry per field, the empty address included.
    EXPECT_EQ(store->inner.entries.size(), 17u);

    const ReceiptSettings back = storage.load();
    // The counters are not reset after the save, so these totals cover both calls: saving reads
    // nothing.
    EXPECT_EQ(store->readManys, 1);
    EXPECT_EQ(store->reads, 0) << "one read, not seventeen";
    EXPECT_TRUE(back == s);
}

TEST_F(ReceiptSettingsStorageTest, StoredFormsOfTheValues) {
    ReceiptSettings s;
    // No logo is stored as an empty text, which load turns back into no logo, so the key is
    // present either way.
    s.logoPath = std::nullopt;
    storage.save(s);
    const auto& e = store->inner.entries;
    EXPECT_EQ(e.at("receipt_tax_rate"), "20.0");
    EXPECT_EQ(e.at("receipt_logo_path"), "");
    EXPECT_EQ(e.at("receipt_format"), "mm80");
    EXPECT_EQ(e.at("receipt_show_logo"), "true");
    EXPECT_EQ(e.at("receipt_show_barcode"), "false");
    EXPECT_EQ(ReceiptSettingsStorage::keys().size(), 17);
    // Together with the size check, this ties keys() to what save writes: a key listed but not
    // saved fails here.
    for (const auto& key : ReceiptSettingsStorage::keys()) EXPECT_TRUE(e.contains(key)) << key.toStdString();

    // A whole rate keeps one decimal, so 100 becomes "100.0", while a fraction gets no padding or
    // rounding noise: 0.1 stays "0.1".
    EXPECT_EQ(ReceiptSettingsStorage::rateText(7.5), "7.5");
    EXPECT_EQ(ReceiptSettingsStorage::rateText(0), "0.0");
    EXPECT_EQ(ReceiptSettingsStorage::rateText(0.1), "0.1");
    EXPECT_EQ(ReceiptSettingsStorage::rateText(100), "100.0");
}

TEST_F(ReceiptSettingsStorageTest, StoreErrorsReachTheCaller) {
    // A failing store must not look like an empty one: load throws instead of returning the
    // defaults, and save does not swallow the error.
    store->inner.failAll = true;
    EXPECT_THROW(storage.load(), SecureStoreError);
    EXPECT_THROW(storage.save(ReceiptSettings{}), SecureStoreError);
}

TEST(ReceiptFormat, NamesAndTextForms) {
    struct Case {
        ReceiptFormat format;
        const char* name;
    };
    for (const Case c : {Case{ReceiptFormat::mm80, "mm80"}, Case{ReceiptFormat::mm58, "mm58"},
                         Case{ReceiptFormat::a4, "a4"}, Case{ReceiptFormat::a5, "a5"}}) {
        EXPECT_EQ(receiptFormatName(c.format), QString::fromLatin1(c.name));
        EXPECT_EQ(receiptFormatFromName(QString::fromLatin1(c.name)), c.format);
        EXPECT_EQ(toString(c.format), "ReceiptFormat." + QString::fromLatin1(c.name));
    }
    // The wrong-case name is that of mm58, not mm80, because the fallback is mm80: matching that
    // ignored case would give mm58 and be noticed.
    EXPECT_EQ(receiptFormatFromName(u"MM58"), ReceiptFormat::mm80);
    EXPECT_EQ(receiptFormatFromName(u""), ReceiptFormat::mm80);
}

TEST(ReceiptSettings, TheLogoPrintsOnlyWhileItIsSwitchedOn) {
    ReceiptSettings s;
    s.logoPath = "/srv/logo.png";
    EXPECT_EQ(s.printedLogoPath(), "/srv/logo.png");
    // Only the switch changes between the two calls, so the path being set is not enough for a
    // logo to print.
    s.showLogo = false;
    EXPECT_EQ(s.printedLogoPath(), std::nullopt);
}

TEST(ReceiptSettings, PreviewOrderIsTheFixedSampleSale) {
    const Order a = buildPreviewOrder(QDateTime(QDate(2026, 3, 7), QTime(9, 5)));
    const Order b = buildPreviewOrder();
    EXPECT_EQ(a.id, std::nullopt);
    EXPECT_EQ(a.uuid, "preview");
    EXPECT_EQ(a.reference, "PREVIEW-001");
    // The amounts agree with each other: 14 + 15 + 24 = 53, and 45.33 + 7.67 = 53.
    EXPECT_EQ(a.total, 53);
    EXPECT_EQ(a.taxTotal, 7.67);
    EXPECT_EQ(a.subtotal, 45.33);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.paymentMethod, "cash");
    EXPECT_EQ(a.customerId, std::nullopt);
    EXPECT_EQ(a.paymentDetails, std::nullopt);
    // Stops the test on a wrong count, since the loop below indexes items by the expected lines.
    ASSERT_EQ(a.items.size(), 3u);
    const std::vector<std::tuple<int, QString, double, double>> lines{
        {1, "Bread", 14.00, 2.80}, {3, "Eggs", 15.00, 3.00}, {5, "Chips", 24.00, 4.80}};
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [productId, name, price, tax] = lines[i];
        const OrderItem& item = a.items[i];
        EXPECT_EQ(item.productId, productId);
        EXPECT_EQ(item.productName, name);
        EXPECT_EQ(item.price, price);
        EXPECT_EQ(item.tax, tax);
        EXPECT_EQ(item.quantity, 1);
        EXPECT_EQ(item.discount, 0);
        EXPECT_EQ(item.id, std::nullopt);
        EXPECT_EQ(item.variantId, std::nullopt);
    }
    EXPECT_NE(a.createdAt, b.createdAt);
    // With the creation time copied across, the whole orders must match, so nothing else may
    // depend on the time passed in.
    Order sameTime = b;
    sameTime.createdAt = a.createdAt;
    EXPECT_EQ(sameTime, a);
}

}  // namespace
