/*
 * Checks AppSettings against a real database and an in-memory encrypted store: a test puts in
 * settings rows or a terminal record, calls load() to bring them into the settings, then compares
 * what these give. One store object backs the repository, the terminal source and the cubit, so an
 * entry written by a test reaches them all. The cases cover price text, server defaults against
 * user choices, terminal ids and picture locations.
 */
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include "core/config/app_settings.h"
#include "core/config/money_format.h"
#include "core/di/service_locator.h"
#include "core/i18n/locale_hook.h"
#include "core/settings/app_settings_cubit.h"
#include "features/database/pos_database.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/sync/data/sync_repository_impl.h"
#include "locator_test.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;

namespace {

// AppSettings over the real settings table and terminal record: the sync repository reads the
// table, the terminal data source the encrypted store.
class AppSettingsTest : public test::LocatorTest {
protected:
    // Declared first because the database path below is built from it and members are initialised
    // in this order.
    test::TempHome home;
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    std::shared_ptr<PosDatabase> db = std::make_shared<PosDatabase>(QDir(home.path()).filePath("pos.sqlite"));
    std::shared_ptr<SyncRepository> sync =
        std::make_shared<SyncRepositoryImpl>(db, nullptr, nullptr, nullptr, store);
    AppSettings settings{sync, std::make_shared<DeviceLocalDataSourceImpl>(store), "http://127.0.0.1:8787/"};
    LocaleHook savedHook = localeHook();

    // The locale hook and Qt's default locale are process-wide: left as a test set them, they
    // could change the results of tests run later.
    void TearDown() override {
        LocatorTest::TearDown();
        localeHook() = savedHook;
        QLocale::setDefault(QLocale::c());
    }

    // Emptied first, so a key left out of values is really absent and not left over from an
    // earlier call.
    void serverSettings(const Json& values) {
        db->settings().removeAll();
        db->insertCatalog({}, {}, {}, values);
    }

    void terminal(const Json& record) {
        if (record.is_null()) {
            store->entries.erase("cached_terminal");
        } else {
            store->entries["cached_terminal"] = QString::fromStdString(record.dump());
        }
    }
};

}  // namespace

TEST_F(AppSettingsTest, PricesHaveTwoDecimalsAndTheCurrencyWhateverTheLanguage) {
    EXPECT_EQ(settings.currency(), "DH");
    EXPECT_EQ(settings.locale(), "en");
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.50 DH"}, {0, "0.00 DH"},     {-3, "-3.00 DH"},   {1234567.891, "1234567.89 DH"},
        {2.125, "2.13 DH"}, {2.675, "2.68 DH"}, {0.125, "0.13 DH"}, {-2.675, "-2.68 DH"},
        {1.005, "1.01 DH"},
    };
    // French writes a decimal comma, so a formatter that followed the default locale would fail
    // here.
    for (const auto language : {QLocale::English, QLocale::French, QLocale::Arabic}) {
        QLocale::setDefault(QLocale(language));
        for (const auto& [amount, text] : cases) EXPECT_EQ(settings.formatPrice(amount), text) << amount;
        // An amount in cents reads the same through the one money formatter: 2.675 shows as the cart
        // and the receipt give it, although the double is held a little below the half.
        for (const auto& [amount, text] : cases)
            EXPECT_EQ(settings.formatPrice(Money::fromDouble(amount)), text) << amount;
    }
}

TEST_F(AppSettingsTest, LoadReadsTheServerSettingsPulledIntoTheDatabase) {
    serverSettings(
        Json{{"currency", "EUR"}, {"locale", "fr"}, {"branch_name", "Maarif"}, {"tenant_name", "Atlas"}});
    settings.load();
    EXPECT_EQ(settings.serverCurrency(), "EUR");
    EXPECT_EQ(settings.serverLocale(), "fr");
    EXPECT_EQ(settings.branchName(), "Maarif");
    EXPECT_EQ(settings.tenantName(), "Atlas");
    EXPECT_EQ(settings.currency(), "EUR") << "no settings state yet: the server's values";
    EXPECT_EQ(settings.formatPrice(3), "3.00 EUR");

    // The second load must also clear: branch_name and tenant_name are gone from the table, so the
    // values of the first load may not remain.
    serverSettings(Json{{"locale", "ar"}, {"currency", nullptr}});
    settings.load();
    EXPECT_EQ(settings.serverCurrency(), "DH") << "missing or null takes the default";
    EXPECT_EQ(settings.serverLocale(), "ar");
    EXPECT_FALSE(settings.branchName().has_value());
    EXPECT_FALSE(settings.tenantName().has_value());
}

TEST_F(AppSettingsTest, SettingOfTheWrongTypeStopsReadingAndKeepsWhatCameAfter) {
    serverSettings(
        Json{{"currency", "EUR"}, {"locale", "fr"}, {"branch_name", "Maarif"}, {"tenant_name", "Atlas"}});
    settings.load();
    // The currency is read before the number 5 stops the reading, so MAD is new while fr and
    // Maarif stay from the first load. Even tenant_name, absent now, is not cleared.
    serverSettings(Json{{"currency", "MAD"}, {"locale", 5}, {"branch_name", "Other"}});
    settings.load();
    EXPECT_EQ(settings.serverCurrency(), "MAD");
    EXPECT_EQ(settings.serverLocale(), "fr");
    EXPECT_EQ(settings.branchName(), "Maarif");
    EXPECT_EQ(settings.tenantName(), "Atlas");
}

// The stored currency must be there before the cubit loads, and the cubit registered before
// settings.load(), which hands it the branch's values. EUR then holds against the server's DH,
// while fr fills the language nobody chose, in memory only.
TEST_F(AppSettingsTest, BranchDefaultsGiveWayToTheUsersStoredChoices) {
    store->entries[AppSettingsCubit::kCurrencyKey] = "EUR";
    auto cubit = std::make_shared<AppSettingsCubit>(store, home.path());
    cubit->load();
    sl().registerSingleton<AppSettingsCubit>(cubit);
    serverSettings(Json{{"currency", "DH"}, {"locale", "fr"}});

    settings.load();

    EXPECT_EQ(cubit->state().locale, "fr") << "the user stored no language: the branch's";
    EXPECT_EQ(cubit->state().currency, "EUR") << "the user's stored currency wins";
    EXPECT_EQ(settings.locale(), "fr");
    EXPECT_EQ(settings.currency(), "EUR");
    EXPECT_EQ(settings.serverCurrency(), "DH");
    EXPECT_EQ(settings.formatPrice(12.5), "12.50 EUR");
    EXPECT_FALSE(store->entries.contains(AppSettingsCubit::kLanguageKey)) << "nothing stored";
}

TEST_F(AppSettingsTest, ScreensWriteAmountsInTheCurrencyTheSettingsHoldNow) {
    const MoneyFormat shop;  // made before the settings are registered, as a screen built early is
    EXPECT_EQ(shop(12.5), "12.50 DH") << "nothing registered: the default";

    // The empty deleter is needed because settings is a member of the fixture, which destroys it;
    // the shared pointer must not.
    auto shared = std::shared_ptr<AppSettings>(&settings, [](AppSettings*) {});
    sl().registerSingleton<AppSettings>(shared);
    const MoneyFormat followed = MoneyFormat::following(shared);
    serverSettings(Json{{"currency", "EUR"}});
    settings.load();
    EXPECT_EQ(shop(12.5), "12.50 EUR");
    EXPECT_EQ(shop(2.675), "2.68 EUR");
    EXPECT_EQ(shop(Money::fromCents(-300)), "-3.00 EUR");
    EXPECT_EQ(followed(12.5), "12.50 EUR");
    EXPECT_EQ(MoneyFormat::asPrinted()(12.5), "12.50 DH") << "printed amounts keep their currency";

    auto cubit = std::make_shared<AppSettingsCubit>(store, home.path());
    sl().registerSingleton<AppSettingsCubit>(cubit);
    cubit->saveAll(QStringLiteral("fr"), QStringLiteral("MAD"), 0);
    EXPECT_EQ(shop(12.5), "12.50 MAD") << "the user's choice, at once";
    EXPECT_EQ(followed.currency(), "MAD");

    shared.reset();
    // With no settings to follow, the default comes back, even though the registered cubit holds
    // MAD.
    EXPECT_EQ(MoneyFormat::following(std::weak_ptr<AppSettings>())(1), "1.00 DH");
}

TEST_F(AppSettingsTest, BranchAndTerminalIdsComeFromTheTerminalRecord) {
    const Json record{{"id", "3"}, {"device_name", "Till"}, {"tenant_id", "1"}, {"branch_id", "12"}};
    auto with = [&](const char* key, Json value) {
        Json r = record;
        r[key] = std::move(value);
        return r;
    };
    struct Case {
        const char* name;
        Json record;
        std::optional<std::int64_t> branchId, terminalId;
    };
    // Each case starts from branch 12 and terminal 3.
    const std::vector<Case> cases = {
        {"both ids", record, 12, 3},
        {"no terminal id", with("id", nullptr), 12, std::nullopt},
        {"ids that are not numbers", with("branch_id", "B-12"), std::nullopt, 3},
        {"branch id as a number: unreadable record", with("branch_id", 12), 12, 3},
        {"no record", nullptr, 12, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good record is loaded first so that keeping and clearing can be told apart: a text
        // such as B-12 clears the branch id, while a missing or unreadable record leaves 12 and 3
        // from this load.
        terminal(record);
        settings.load();
        terminal(c.record);
        settings.load();
        EXPECT_EQ(settings.branchId(), c.branchId);
        EXPECT_EQ(settings.terminalId(), c.terminalId);
    }
}

// A relative location is appended to the server address and storage/, http and https ones pass
// unchanged, and the rest give nothing. The file scheme and drive letters are recognised in upper
// and lower case, and a drive with either kind of slash.
TEST_F(AppSettingsTest, PictureLocationsResolveAgainstTheServersStorage) {
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"products/a.png", "http://127.0.0.1:8787/storage/products/a.png"},
        {"http://cdn.example/a.png", "http://cdn.example/a.png"},
        {"https://cdn.example/a.png", "https://cdn.example/a.png"},
        // Locations from the catalogue that name a file on this machine are refused.
        {"file:///home/pos/a.png", std::nullopt},
        {"FILE:///etc/passwd", std::nullopt},
        {"file:/etc/passwd", std::nullopt},
        {"file://localhost/etc/passwd", std::nullopt},
        {"/home/pos/.config/Kortiva/kortiva-pos/secure_store.key", std::nullopt},
        {"C:\\Pictures\\a.png", std::nullopt},
        {"c:/pictures/a.png", std::nullopt},
        {"D:\\Pictures\\a.png", std::nullopt},
        {"z:\\a.png", std::nullopt},
        {"\\\\fileserver\\pictures\\a.png", std::nullopt},
    };
    for (const auto& [location, expected] : cases) {
        EXPECT_EQ(settings.resolveImageUrl(location), expected) << location.value_or("<none>").toStdString();
    }

    // Without a trailing slash one is added, and the /api part of the address is kept.
    const AppSettings noSlash(sync, nullptr, "https://bo.example/api");
    EXPECT_EQ(noSlash.resolveImageUrl("products/a.png"), "https://bo.example/api/storage/products/a.png");
    // With no server address, only a location complete in itself can be resolved.
    const AppSettings noServer(sync, nullptr, "");
    EXPECT_EQ(noServer.resolveImageUrl("products/a.png"), std::nullopt);
    EXPECT_EQ(noServer.resolveImageUrl("/a.png"), std::nullopt);
    EXPECT_EQ(noServer.resolveImageUrl("https://cdn.example/a.png"), "https://cdn.example/a.png");
}
