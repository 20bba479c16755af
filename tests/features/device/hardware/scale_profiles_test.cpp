/*
 * Drives the scale profile list of HardwareServiceImpl against an in-memory secure store. Tests
 * place raw text under one key, or leave the key out, and check the profiles read back; the
 * writing tests save or delete through the service and then look at the text in the store. The
 * cases separate three outcomes: text that yields no list gives one default profile, a bad element
 * among good ones is dropped, and an empty array stays empty. Reading must leave the store as it
 * is, while a write first keeps a copy of text it could not fully read. A table at the end checks
 * the label and configured state worked out from a profile's fields.
 */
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

// The service reads and writes its list under this key; copies kept aside use the same key with
// ".unreadable" or ".unreadable.2" added.
const QString kKey = QStringLiteral("scale_profiles_v1");

// The fixture and the service share one store, so a test can change entries behind the service or
// make a read or write fail between two calls.
class ScaleProfilesTest : public ::testing::Test {
protected:
    std::vector<ScaleProfile> load() { return service->getScaleProfiles(); }

    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    // Must stay below the store: members are initialised in declaration order, and the service is
    // built from the store pointer.
    std::unique_ptr<HardwareService> service = std::make_unique<HardwareServiceImpl>(store);
};

// The numbers come in the order length, product code start and length, value start and length,
// decimals. Comparing them as one vector shows the whole layout when a single number is wrong.
void expectLayout(const ScaleConfig& c, const QString& prefix, std::vector<int> numbers,
                  ScaleValueType type) {
    EXPECT_EQ(c.prefix, prefix);
    EXPECT_EQ((std::vector<int>{c.length, c.productCodeStart, c.productCodeLength, c.valueStart,
                                c.valueLength, c.decimals}),
              numbers);
    EXPECT_EQ(c.valueType, type);
}

// The default parts follow each other: the two-character prefix ends where the product code starts
// (2), 2 + 5 = 7 is the value start, and 7 + 5 = 12 leaves one position of the 13 over.
void expectDefaultLayout(const ScaleConfig& c) {
    expectLayout(c, "21", {13, 2, 5, 7, 5, 3}, ScaleValueType::weight);
}

// The size is asserted before profiles[0] is touched. A failing ASSERT returns from this helper
// only, so the calling test goes on with its own checks.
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
    // Kept apart from an empty string, which means that the key exists and holds no text.
    std::optional<QString> stored;  // nothing: the key is absent
};

// Rows that spoil an optional key carry a good id and label, so the default profile can only come
// from the check on that key. Types are strict: "0" and 1.0 are no connection mode, and 9600.0 is
// no baud rate. The length 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits
// instead of refused. In the last row both elements fail, one for its label and one for its id,
// and a non-empty list with nothing readable counts as unusable.
const UnusableCase kUnusable[] = {
    {"nothing stored", std::nullopt},
    {"empty text", ""},
    {"not JSON", "[{\"id\":"},
    {"a JSON object, not an array", R"({"id":"a","label":"A"})"},
    {"a JSON text", R"("[]")"},
    {"its only element is not an object", R"([7])"},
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
    {"address as a number", R"([{"id":"a","label":"A","address":10}])"},
    {"port as text", R"([{"id":"a","label":"A","port":"8000"}])"},
    {"baud rate 9600.0", R"([{"id":"a","label":"A","baudRate":9600.0}])"},
    {"every element unreadable", R"([{"id":"a"},{"label":"B"}])"},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of UnusableCase. Without it a failure would print the bytes of the struct.
void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnusableStoredList : public ScaleProfilesTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableStoredList, GivesTheDefaultProfileAndLeavesTheStoreAlone) {
    // Skipping the assignment keeps the key absent for the first row; assigning an empty string
    // would repeat the second row.
    if (GetParam().stored) store->entries[kKey] = *GetParam().stored;
    // Taken by value before the read, so that a change made by load() shows in the comparison
    // below.
    const auto before = store->entries;

    expectDefaultProfileAlone(load());

    EXPECT_EQ(store->entries, before);
    // Writing the same text back would leave the entries equal, so the list of writes is checked
    // as well.
    EXPECT_TRUE(store->writes.empty());
}

// Test names may hold only letters, digits and underscores, so "connection mode -1" becomes
// "connection_mode__1". Two rows must not end up with the same name after this replacement,
// because GoogleTest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Cases, UnusableStoredList, ::testing::ValuesIn(kUnusable), [](const auto& info) {
    std::string name;
    // The cast matters because isalnum is undefined for a negative char.
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// ---- Stored lists that are read ----

TEST_F(ScaleProfilesTest, StoredEmptyArrayGivesNoProfiles) {
    // An empty array is a valid list that someone emptied, so the default profile must not come
    // back here as it does for an absent key.
    store->entries[kKey] = "[]";
    EXPECT_TRUE(load().empty());
}

// The first layout is returned as stored although its parts overlap: the product code covers
// positions 1 to 6 and the value starts at 6. The reader checks types, not whether the parts fit
// together.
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

    // Asserted, not expected, because the lines below index both elements.
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].id, "net");
    EXPECT_EQ(profiles[0].label, "Deli scale");
    EXPECT_EQ(profiles[0].connectionMode, ScaleConnectionMode::networkTcp);
    EXPECT_EQ(profiles[0].address, "10.0.0.5");
    EXPECT_EQ(profiles[0].port, 8000);
    EXPECT_EQ(profiles[0].comPort, std::nullopt);
    EXPECT_EQ(profiles[0].baudRate, std::nullopt);
    expectLayout(profiles[0].barcodeConfig, "22", {12, 1, 6, 6, 5, 2}, ScaleValueType::price);
    // 9000000000 does not fit in 32 bits, so the ids have to stay 64-bit all the way from the
    // JSON.
    EXPECT_EQ(profiles[0].productCategoryIds, (std::vector<std::int64_t>{3, 9000000000}));
    EXPECT_EQ(profiles[0].protocol, ScaleProtocol::xmlGeneric);

    EXPECT_EQ(profiles[1].id, "com");
    EXPECT_EQ(profiles[1].connectionMode, ScaleConnectionMode::serialCom);
    EXPECT_EQ(profiles[1].address, std::nullopt);
    EXPECT_EQ(profiles[1].comPort, "COM3");
    EXPECT_EQ(profiles[1].baudRate, 9600);
    // A null layout counts as a missing one and gives the full default.
    expectDefaultLayout(profiles[1].barcodeConfig);
    EXPECT_TRUE(profiles[1].productCategoryIds.empty());
    EXPECT_EQ(profiles[1].protocol, ScaleProtocol::rawLabel);
}

// An absent key, a null and an empty layout object all lead to the same defaults. Defaults apply
// key by key inside the layout: the third profile changes the prefix and moves the value start
// from 7 to 6, while the other numbers stay at their defaults.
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
        // Names the profile in a failure message, since the same checks run for each one.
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
    // The stored text is readable, so the exception can only come from the failed read. A failing
    // store must not look like an absent list, or the caller would be shown the default profile in
    // place of the real ones.
    store->entries[kKey] = "[]";
    store->failReads.insert(kKey);
    EXPECT_THROW(load(), SecureStoreError);
}

// The first call gives the default profile. The entry is then changed without the service knowing,
// and a remembered list would still have size 1.
TEST_F(ScaleProfilesTest, EveryCallReadsTheStoreAfresh) {
    EXPECT_EQ(load().size(), 1u);
    store->entries[kKey] = R"([{"id":"a","label":"A"},{"id":"b","label":"B"}])";
    EXPECT_EQ(load().size(), 2u);
}

// ---- An element that cannot be read ----

TEST_F(ScaleProfilesTest, AnUnreadableElementIsLeftOutAndTheOthersAreKept) {
    // Connection mode 9 and the bare 7 are left out; "a" and "c" keep their relative order. The
    // stored text must survive the read unchanged, since it is the only place where the dropped
    // elements still exist.
    const QString stored =
        R"([{"id":"a","label":"A"},{"id":"b","label":"B","connectionMode":9},7,{"id":"c","label":"C"}])";
    store->entries[kKey] = stored;

    const auto profiles = load();

    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].id, "a");
    EXPECT_EQ(profiles[1].id, "c");
    EXPECT_EQ(store->entries[kKey], stored);
    EXPECT_TRUE(store->writes.empty());
}

// ---- Writing ----

ScaleProfile networkScale() {
    // Sets only what differs from a fresh profile. The COM port and baud rate stay unset and the
    // layout numbers keep their defaults, which the exact text in the next test relies on.
    ScaleProfile p;
    p.id = "net";
    p.label = "Deli";
    p.connectionMode = ScaleConnectionMode::networkTcp;
    p.address = "10.0.0.5";
    p.port = 8000;
    p.barcodeConfig.prefix = "22";
    p.barcodeConfig.valueType = ScaleValueType::price;
    p.productCategoryIds = {3, 7};
    p.protocol = ScaleProtocol::xmlGeneric;
    return p;
}

// Compares the whole text, which fixes the key order, the absence of spaces, the numbers used for
// the enums and the rule that unset values are written as null.
TEST_F(ScaleProfilesTest, SavesCompactJsonWithEveryKeyInItsOrder) {
    service->saveScaleProfile(networkScale());

    // Nothing was stored, so the default profile is written first.
    EXPECT_EQ(
        store->entries[kKey],
        R"([{"id":"default","label":"Default Scale","connectionMode":0,"address":null,"port":null,)"
        R"("comPort":null,"baudRate":null,"barcodeConfig":{"prefix":"21","length":13,"productCodeStart":2,)"
        R"("productCodeLength":5,"valueStart":7,"valueLength":5,"decimals":3,"valueType":0},)"
        R"("productCategoryIds":[],"protocol":0},)"
        R"({"id":"net","label":"Deli","connectionMode":2,"address":"10.0.0.5","port":8000,)"
        R"("comPort":null,"baudRate":null,"barcodeConfig":{"prefix":"22","length":13,"productCodeStart":2,)"
        R"("productCodeLength":5,"valueStart":7,"valueLength":5,"decimals":3,"valueType":1},)"
        R"("productCategoryIds":[3,7],"protocol":1}])");
}

TEST_F(ScaleProfilesTest, AStoredProfileReadsBackAsItWasWritten) {
    ScaleProfile serial;
    serial.id = "com";
    // The quotes need escaping in JSON, and the dash and Arabic letters lie outside ASCII, so the
    // label covers both on the way out and back.
    serial.label = "Counter \"east\" — ميزان";
    serial.connectionMode = ScaleConnectionMode::serialCom;
    serial.comPort = "COM3";
    serial.baudRate = 19200;
    service->saveScaleProfile(networkScale());
    service->saveScaleProfile(serial);

    const auto profiles = load();

    ASSERT_EQ(profiles.size(), 3u);
    // Index 0 is the default profile written by the first save. Comparing the JSON forms covers
    // each written field without listing them here.
    EXPECT_EQ(profiles[1].toJson(), networkScale().toJson());
    EXPECT_EQ(profiles[2].toJson(), serial.toJson());
}

// The id decides: "b" exists, so it is replaced at index 1, while "d" is new and goes to the end.
TEST_F(ScaleProfilesTest, UpsertReplacesInPlaceAndAppendsNewIds) {
    store->entries[kKey] = R"([{"id":"a","label":"A"},{"id":"b","label":"B"},{"id":"c","label":"C"}])";
    ScaleProfile changed;
    changed.id = "b";
    changed.label = "B2";
    ScaleProfile added;
    added.id = "d";
    added.label = "D";

    service->saveScaleProfile(changed);
    service->saveScaleProfile(added);

    const auto profiles = load();
    ASSERT_EQ(profiles.size(), 4u);
    EXPECT_EQ((std::vector<QString>{profiles[0].id, profiles[1].id, profiles[2].id, profiles[3].id}),
              (std::vector<QString>{"a", "b", "c", "d"}));
    EXPECT_EQ(profiles[1].label, "B2");
}

// The delete starts from the default list that an absent key stands for. Storing "[]" is what
// makes the deletion last, because an absent key would bring the default back.
TEST_F(ScaleProfilesTest, DeletingTheDefaultWhileNothingIsStoredLeavesAnEmptyList) {
    service->deleteScaleProfile("default");

    EXPECT_EQ(store->entries[kKey], "[]");
    EXPECT_TRUE(load().empty());
}

// The first save copies the broken text aside and starts again from the default list. "{}" then
// loses that list, "net" included, so the delete also works from the default list and its copy
// needs a second name.
TEST_F(ScaleProfilesTest, AnUnreadableTextIsKeptAsideBeforeTheFirstWrite) {
    store->entries[kKey] = "[{\"id\":";
    service->saveScaleProfile(networkScale());
    // Damaged again later: the first copy kept aside stays as it was.
    store->entries[kKey] = "{}";
    service->deleteScaleProfile("net");

    EXPECT_EQ(store->entries[kKey + ".unreadable"], "[{\"id\":");
    EXPECT_EQ(store->entries[kKey + ".unreadable.2"], "{}");
    ASSERT_EQ(load().size(), 1u);
    EXPECT_EQ(load()[0].id, "default");
}

// The rewrite cannot carry over {"id":"b"}, which has no label, so the whole earlier text is kept
// first. One readable element is enough for the list to count, so no default profile is added.
TEST_F(ScaleProfilesTest, AListWithAnUnreadableElementIsKeptAsideWhenRewritten) {
    const QString stored = R"([{"id":"a","label":"A"},{"id":"b"}])";
    store->entries[kKey] = stored;

    service->saveScaleProfile(networkScale());

    EXPECT_EQ(store->entries[kKey + ".unreadable"], stored);
    const auto profiles = load();
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].id, "a");
    EXPECT_EQ(profiles[1].id, "net");
}

// The save finds nothing stored and the delete finds a good list; neither is a reason to make a
// copy.
TEST_F(ScaleProfilesTest, AReadableListIsNotCopiedAside) {
    service->saveScaleProfile(networkScale());
    service->deleteScaleProfile("net");
    EXPECT_FALSE(store->entries.contains(kKey + ".unreadable"));
}

// The caller must learn that the profile was not saved, so the store's exception has to pass
// through.
TEST_F(ScaleProfilesTest, AFailedWriteReachesTheCaller) {
    store->failWrites.insert(kKey);
    EXPECT_THROW(service->saveScaleProfile(networkScale()), SecureStoreError);
}

// ---- Derived values ----

TEST(ScaleProfileTest, ConnectionLabelAndConfiguredState) {
    // Mind the column order: address and COM port come first, then port and baud rate.
    struct Case {
        ScaleConnectionMode mode;
        std::optional<QString> address, comPort;
        std::optional<int> port, baudRate;
        QString label;
        bool configured;
    };
    // Port 8000 and baud rate 9600 stand in when unset, so they never decide whether a profile is
    // configured. An address or COM port does: an empty address counts the same as none, while the
    // embedded barcode mode needs neither.
    const Case cases[] = {
        {ScaleConnectionMode::embeddedBarcode, {}, {}, {}, {}, "Embedded Barcode", true},
        {ScaleConnectionMode::networkTcp, "10.0.0.5", {}, {}, {}, "Network TCP 10.0.0.5:8000", true},
        {ScaleConnectionMode::networkTcp, "10.0.0.5", {}, 4001, {}, "Network TCP 10.0.0.5:4001", true},
        {ScaleConnectionMode::networkTcp, "", {}, {}, {}, "Network TCP :8000", false},
        {ScaleConnectionMode::networkTcp, {}, {}, {}, {}, "Network TCP :8000", false},
        {ScaleConnectionMode::serialCom, {}, {}, {}, {}, "Serial @9600", false},
        {ScaleConnectionMode::serialCom, {}, "COM3", {}, 19200, "Serial COM3@19200", true},
    };
    for (const Case& c : cases) {
        // A fresh profile for each row, so that no value is left from the row before.
        ScaleProfile p;
        p.connectionMode = c.mode;
        p.address = c.address;
        p.comPort = c.comPort;
        p.port = c.port;
        p.baudRate = c.baudRate;
        EXPECT_EQ(p.connectionLabel(), c.label);
        EXPECT_EQ(p.isConfigured(), c.configured) << c.label.toStdString();
    }
}

}  // namespace
