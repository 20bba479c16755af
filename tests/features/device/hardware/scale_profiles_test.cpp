#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "features/device/hardware/hardware_service_impl.h"
#include "memory_secure_store.h"

using namespace kv;

namespace {

const QString kKey = QStringLiteral("scale_profiles_v1");

class ScaleProfilesTest : public ::testing::Test {
protected:
    std::vector<ScaleProfile> load() { return service->getScaleProfiles(); }

    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    std::unique_ptr<HardwareService> service = std::make_unique<HardwareServiceImpl>(
        std::make_unique<PrinterProfileStorage>(store), std::make_unique<ScaleProfileStorage>(store));
};

void expectLayout(const ScaleConfig& c, const QString& prefix, std::vector<int> numbers,
                  ScaleValueType type) {
    EXPECT_EQ(c.prefix, prefix);
    EXPECT_EQ((std::vector<int>{c.length, c.productCodeStart, c.productCodeLength, c.valueStart,
                                c.valueLength, c.decimals}),
              numbers);
    EXPECT_EQ(c.valueType, type);
}

void expectDefaultLayout(const ScaleConfig& c) {
    expectLayout(c, "21", {13, 2, 5, 7, 5, 3}, ScaleValueType::weight);
}

void expectDefaultProfileAlone(const std::vector<ScaleProfile>& profiles) {
    ASSERT_EQ(profiles.size(), 1u);
    const ScaleProfile& p = profiles[0];
    EXPECT_EQ(p.id, "default");
    EXPECT_EQ(p.label, "Default Scale");
    EXPECT_EQ(p.connectionMode, ScaleConnectionMode::embeddedBarcode);
    expectDefaultLayout(p.barcodeConfig);
    EXPECT_TRUE(p.productCategoryIds.empty());
    EXPECT_EQ(p.protocol, ScaleProtocol::casAscii);
}

// ---- Stored texts that give the default profile ----

struct UnusableCase {
    const char* name;
    std::optional<QString> stored;  // nothing: the key is absent
};

const UnusableCase kUnusable[] = {
    {"nothing stored", std::nullopt},
    {"empty text", ""},
    {"not JSON", "[{\"id\":"},
    {"a JSON object, not an array", R"({"id":"a","label":"A"})"},
    {"a JSON text", R"("[]")"},
    {"an element that is not an object", R"([{"id":"a","label":"A"}, 7])"},
    {"an element without a label", R"([{"id":"a"}])"},
    {"an id that is a number", R"([{"id":1,"label":"A"}])"},
    {"connection mode 3 names no mode", R"([{"id":"a","label":"A","connectionMode":3}])"},
    {"connection mode -1", R"([{"id":"a","label":"A","connectionMode":-1}])"},
    {"connection mode as text", R"([{"id":"a","label":"A","connectionMode":"0"}])"},
    {"connection mode 1.0", R"([{"id":"a","label":"A","connectionMode":1.0}])"},
    {"protocol 3 names no protocol", R"([{"id":"a","label":"A","protocol":3}])"},
    {"layout that is not an object", R"([{"id":"a","label":"A","barcodeConfig":"21"}])"},
    {"layout length as text", R"([{"id":"a","label":"A","barcodeConfig":{"length":"13"}}])"},
    {"layout length too large for a position",
     R"([{"id":"a","label":"A","barcodeConfig":{"length":4294967296}}])"},
    {"layout prefix as number", R"([{"id":"a","label":"A","barcodeConfig":{"prefix":21}}])"},
    {"layout value type 2", R"([{"id":"a","label":"A","barcodeConfig":{"valueType":2}}])"},
    {"category list that is not a list", R"([{"id":"a","label":"A","productCategoryIds":4}])"},
    {"category id as text", R"([{"id":"a","label":"A","productCategoryIds":[1,"2"]}])"},
    {"one bad element hides the good ones",
     R"([{"id":"a","label":"A"},{"id":"b","label":"B","connectionMode":9}])"},
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnusableStoredList : public ScaleProfilesTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableStoredList, GivesTheDefaultProfileAndLeavesTheStoreAlone) {
    if (GetParam().stored) store->entries[kKey] = *GetParam().stored;
    const auto before = store->entries;

    expectDefaultProfileAlone(load());

    EXPECT_EQ(store->entries, before);
    EXPECT_TRUE(store->writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableStoredList, ::testing::ValuesIn(kUnusable), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// ---- Stored lists that are read ----

TEST_F(ScaleProfilesTest, StoredEmptyArrayGivesNoProfiles) {
    store->entries[kKey] = "[]";
    EXPECT_TRUE(load().empty());
}

TEST_F(ScaleProfilesTest, ReadsEveryProfileInStoredOrderWithAllItsFields) {
    // The full stored form, as the settings write it: keys the scale readers do not use are ignored.
    store->entries[kKey] = R"([
      {"id":"net","label":"Deli scale","connectionMode":2,"address":"10.0.0.5","port":8000,
       "comPort":null,"baudRate":null,
       "barcodeConfig":{"prefix":"22","length":12,"productCodeStart":1,"productCodeLength":6,
                        "valueStart":6,"valueLength":5,"decimals":2,"valueType":1},
       "productCategoryIds":[3,9000000000],"protocol":1},
      {"id":"com","label":"Counter","connectionMode":1,"address":null,"port":null,"comPort":"COM3",
       "baudRate":9600,"barcodeConfig":null,"productCategoryIds":[],"protocol":2}
    ])";

    const auto profiles = load();

    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].id, "net");
    EXPECT_EQ(profiles[0].label, "Deli scale");
    EXPECT_EQ(profiles[0].connectionMode, ScaleConnectionMode::networkTcp);
    expectLayout(profiles[0].barcodeConfig, "22", {12, 1, 6, 6, 5, 2}, ScaleValueType::price);
    EXPECT_EQ(profiles[0].productCategoryIds, (std::vector<std::int64_t>{3, 9000000000}));
    EXPECT_EQ(profiles[0].protocol, ScaleProtocol::xmlGeneric);

    EXPECT_EQ(profiles[1].id, "com");
    EXPECT_EQ(profiles[1].connectionMode, ScaleConnectionMode::serialCom);
    expectDefaultLayout(profiles[1].barcodeConfig);
    EXPECT_TRUE(profiles[1].productCategoryIds.empty());
    EXPECT_EQ(profiles[1].protocol, ScaleProtocol::rawLabel);
}

TEST_F(ScaleProfilesTest, MissingOrNullKeysTakeTheirDefaults) {
    store->entries[kKey] = R"([
      {"id":"a","label":"Only names"},
      {"id":"b","label":"Nulls","connectionMode":null,"barcodeConfig":{},"productCategoryIds":null,
       "protocol":null},
      {"id":"c","label":"Some layout keys",
       "barcodeConfig":{"prefix":"","decimals":null,"valueStart":6,"valueType":null}}
    ])";

    const auto profiles = load();

    ASSERT_EQ(profiles.size(), 3u);
    for (const auto& p : profiles) {
        SCOPED_TRACE(p.id.toStdString());
        EXPECT_EQ(p.connectionMode, ScaleConnectionMode::embeddedBarcode);
        EXPECT_TRUE(p.productCategoryIds.empty());
        EXPECT_EQ(p.protocol, ScaleProtocol::casAscii);
    }
    expectDefaultLayout(profiles[0].barcodeConfig);
    expectDefaultLayout(profiles[1].barcodeConfig);
    // An empty prefix is a prefix of its own (it fits every code), not a missing one.
    expectLayout(profiles[2].barcodeConfig, "", {13, 2, 5, 6, 5, 3}, ScaleValueType::weight);
}

TEST_F(ScaleProfilesTest, StoreReadErrorReachesTheCaller) {
    store->entries[kKey] = "[]";
    store->failReads.insert(kKey);
    EXPECT_THROW(load(), SecureStoreError);
}

TEST_F(ScaleProfilesTest, EveryCallReadsTheStoreAfresh) {
    EXPECT_EQ(load().size(), 1u);
    store->entries[kKey] = R"([{"id":"a","label":"A"},{"id":"b","label":"B"}])";
    EXPECT_EQ(load().size(), 2u);
}

}  // namespace
