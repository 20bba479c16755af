/*
 * Checks printer profiles and devices as plain values, then how the hardware service keeps the
 * profile list in a secure store. The value tests call the JSON, printer id and equality functions
 * directly, with no service involved. The fixture's tests share one in-memory store with the
 * service: they plant text or a failure under a key, call the service, and read the result back
 * through the service or straight from the store. Saving a profile can change two entries, the
 * list and a printer choice, so the last tests watch both.
 */
#include <gtest/gtest.h>

#include <QSet>

#include <memory>
#include <optional>
#include <vector>

#include "features/device/hardware/hardware_service_impl.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;

namespace {

// This has to be the key the service reads. With another one the planted texts would go unseen and
// the tests would get the defaults instead.
const QString kPrintersKey = QStringLiteral("printer_profiles_v1");

// Gives a profile with no printer id, address or port, so it counts as not configured until a test
// sets one. The label is the id in capitals: "kitchen" becomes "KITCHEN".
PrinterProfile profile(QString id, PrinterConnectionMode mode = PrinterConnectionMode::installed) {
    return PrinterProfile{.id = id, .label = id.toUpper(), .connectionMode = mode};
}

// Keeps order and repeats, so comparing the result checks the positions in the list as well as its
// members.
std::vector<QString> ids(const std::vector<PrinterProfile>& profiles) {
    std::vector<QString> result;
    for (const auto& p : profiles) result.push_back(p.id);
    return result;
}

class PrinterProfilesTest : public ::testing::Test {
protected:
    std::vector<PrinterProfile> load() { return service->getProfiles(); }

    // Declared before the service because members are initialised in declaration order and the
    // service's initialiser takes this pointer. The tests keep their own hold on the store to
    // plant entries and inspect what was written.
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    std::unique_ptr<HardwareService> service = std::make_unique<HardwareServiceImpl>(store);
};

// ---- One profile ----

TEST(PrinterProfileTest, WritesEveryKeyInOrderWithNullsAndNames) {
    // The printer id is left out here and must still be written, as null. Since the dumped text is
    // compared, the order of the keys counts too.
    const PrinterProfile net{.id = "kitchen",
                             .label = "Kitchen",
                             .format = ReceiptFormat::mm58,
                             .connectionMode = PrinterConnectionMode::networkDirect,
                             .address = "10.0.0.7",
                             .port = 9101};
    EXPECT_EQ(net.toJson().dump(), R"({"id":"kitchen","label":"Kitchen","printerId":null,"format":"mm58",)"
                                   R"("connectionMode":"networkDirect","address":"10.0.0.7","port":9101})");
    EXPECT_EQ(PrinterProfile::defaults()[1].toJson().dump(),
              R"({"id":"document","label":"Document Printer","printerId":null,"format":"a4",)"
              R"("connectionMode":"installed","address":null,"port":null})");
}

// Runs all 16 pairs of mode and format, so an enum value whose written name is not read back would
// show up as a fallback value in the second JSON.
TEST(PrinterProfileTest, ReadsWhatItWrites) {
    for (const auto mode : {PrinterConnectionMode::installed, PrinterConnectionMode::networkDirect,
                            PrinterConnectionMode::printServer, PrinterConnectionMode::bluetooth}) {
        for (const auto format :
             {ReceiptFormat::mm80, ReceiptFormat::mm58, ReceiptFormat::a4, ReceiptFormat::a5}) {
            const PrinterProfile p{.id = "p",
                                   .label = "P — طابعة",
                                   .printerId = "EPSON TM-T20",
                                   .format = format,
                                   .connectionMode = mode,
                                   .address = "10.0.0.7",
                                   .port = 9100};
            // Goes through text rather than handing over the Json object, so the Arabic label and
            // the dash must also survive dumping and parsing.
            const auto back = PrinterProfile::fromJson(Json::parse(p.toJson().dump()));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->toJson(), p.toJson());
        }
    }
}

TEST(PrinterProfileTest, ReadingRules) {
    // The defaults are the values a reader falls back to, so a row that names no format or mode
    // expects mm80 and installed.
    struct Case {
        const char* json;
        bool reads;
        ReceiptFormat format = ReceiptFormat::mm80;
        PrinterConnectionMode mode = PrinterConnectionMode::installed;
    };
    // An unknown or wrongly typed format or mode falls back, and names are case-sensitive: "a5" is
    // read as a5 but "A5" gives mm80. A wrongly typed id, label, printer id, address or port
    // rejects the whole profile; even 9100.0 is refused as a port, while null counts as unset.
    const Case cases[] = {
        {R"({"id":"a","label":"A"})", true},
        {R"({"id":"a","label":"A","format":"A5"})", true, ReceiptFormat::mm80},
        {R"({"id":"a","label":"A","format":"a5"})", true, ReceiptFormat::a5},
        {R"({"id":"a","label":"A","format":5})", true, ReceiptFormat::mm80},
        {R"({"id":"a","label":"A","connectionMode":"bluetooth"})", true, ReceiptFormat::mm80,
         PrinterConnectionMode::bluetooth},
        {R"({"id":"a","label":"A","connectionMode":"NetworkDirect"})", true},
        {R"({"id":"a","label":"A","connectionMode":1})", true},
        {R"({"id":"a","label":"A","printerId":null,"address":null,"port":null})", true},
        {R"({"id":"a","label":"A","port":9100})", true},
        {R"({"id":"a","label":"A","port":9100.0})", false},
        {R"({"id":"a","label":"A","port":"9100"})", false},
        {R"({"id":"a","label":"A","printerId":7})", false},
        {R"({"id":"a","label":"A","address":["x"]})", false},
        {R"({"id":"a"})", false},
        {R"({"label":"A"})", false},
        {R"({"id":1,"label":"A"})", false},
        {R"(["a","A"])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto p = PrinterProfile::fromJson(Json::parse(c.json));
        ASSERT_EQ(p.has_value(), c.reads);
        // A rejected row has no profile whose format and mode could be compared.
        if (!p) continue;
        EXPECT_EQ(p->format, c.format);
        EXPECT_EQ(p->connectionMode, c.mode);
    }
}

TEST(PrinterProfileTest, EffectivePrinterIdAndConfiguredState) {
    using M = PrinterConnectionMode;
    struct Case {
        M mode;
        std::optional<QString> printerId, address;
        std::optional<int> port;
        std::optional<QString> effective;
        bool configured;
    };
    // Unset and empty are different inputs: an unset source gives no effective id, an empty one
    // gives an empty text. The empty network address even gives ":9100", so a non-empty effective
    // id does not prove that a profile is configured.
    const Case cases[] = {
        {M::installed, "EPSON", {}, {}, "EPSON", true},
        {M::installed, "", {}, {}, "", false},
        {M::installed, {}, "10.0.0.7", {}, std::nullopt, false},
        {M::networkDirect, {}, "10.0.0.7", 9101, "10.0.0.7:9101", true},
        {M::networkDirect, {}, "10.0.0.7:515", 9101, "10.0.0.7:515", true},
        {M::networkDirect, {}, "10.0.0.7", {}, "10.0.0.7:9100", true},
        {M::networkDirect, "EPSON", {}, 9100, std::nullopt, false},
        {M::networkDirect, {}, "", {}, ":9100", false},
        {M::printServer, {}, "\\\\server\\receipts", {}, "\\\\server\\receipts", true},
        {M::printServer, {}, "", {}, "", false},
        {M::bluetooth, {}, "00:11:22:AA:BB:CC", {}, "00:11:22:AA:BB:CC", true},
        {M::bluetooth, "EPSON", {}, {}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const PrinterProfile p{.id = "p",
                               .label = "P",
                               .printerId = c.printerId,
                               .connectionMode = c.mode,
                               .address = c.address,
                               .port = c.port};
        SCOPED_TRACE(p.toJson().dump());
        EXPECT_EQ(p.effectivePrinterId(), c.effective);
        EXPECT_EQ(p.isConfigured(), c.configured);
    }
}

TEST(HardwareDeviceTest, EqualOnlyWhenEveryFieldIs) {
    const HardwareDevice a{.id = "net_10_0_0_7",
                           .name = "Kitchen",
                           .connectionType = ConnectionType::network,
                           .address = "10.0.0.7"};
    HardwareDevice b = a;
    EXPECT_EQ(a, b);
    // Equal devices must hash alike, or a QSet could hold the same device twice.
    EXPECT_EQ(qHash(a), qHash(b));
    b.address = "10.0.0.8";
    EXPECT_NE(a, b);
    b = a;
    b.isDefault = true;
    EXPECT_NE(a, b);
    b = a;
    // An address that is unset differs from one that is set, with the other fields equal.
    b.address.reset();
    EXPECT_NE(a, b);
    // The second a is dropped as a duplicate and b stays because its address is unset, which
    // leaves two.
    EXPECT_EQ((QSet<HardwareDevice>{a, a, b}).size(), 2);
}

// ---- The stored list ----

TEST_F(PrinterProfilesTest, NothingOrEmptyTextGivesTheTwoDefaults) {
    EXPECT_EQ(ids(load()), (std::vector<QString>{"receipt", "document"}));
    // An empty text counts as nothing stored, not as an unreadable list.
    store->entries[kPrintersKey] = "";
    const auto profiles = load();
    ASSERT_EQ(ids(profiles), (std::vector<QString>{"receipt", "document"}));
    EXPECT_EQ(profiles[0].label, "Receipt Printer");
    EXPECT_EQ(profiles[0].format, ReceiptFormat::mm80);
    EXPECT_EQ(profiles[1].label, "Document Printer");
    EXPECT_EQ(profiles[1].format, ReceiptFormat::a4);
    // Reading hands out the defaults without storing them.
    EXPECT_TRUE(store->writes.empty());
}

TEST_F(PrinterProfilesTest, UnusableTextsGiveTheDefaultsAndStayStored) {
    // Broken JSON, the wrong kind of value, and arrays in which no element can be read. The last
    // two differ from "[]", which is a valid list of none.
    for (const char* text : {"[{", "{}", "\"x\"", R"([{"id":"a"}])", R"([1,2])"}) {
        store->entries[kPrintersKey] = text;
        EXPECT_EQ(ids(load()), (std::vector<QString>{"receipt", "document"})) << text;
        EXPECT_EQ(store->entries[kPrintersKey], text);
    }
    EXPECT_TRUE(store->writes.empty());
}

// An emptied list must stay empty. If it were treated like a missing one, deleted defaults would
// come back on the next load.
TEST_F(PrinterProfilesTest, AStoredEmptyArrayIsAnEmptyList) {
    store->entries[kPrintersKey] = "[]";
    EXPECT_TRUE(load().empty());
}

TEST_F(PrinterProfilesTest, AnElementWithoutLabelIsLeftOutAndTheOthersAreKept) {
    // Here b has no label and c has its port as text, so both are dropped, while a and d keep
    // their order.
    store->entries[kPrintersKey] =
        R"([{"id":"a","label":"A"},{"id":"b"},{"id":"c","label":"C","port":"1"},{"id":"d","label":"D"}])";
    EXPECT_EQ(ids(load()), (std::vector<QString>{"a", "d"}));
}

TEST_F(PrinterProfilesTest, UpsertKeepsThePositionOfAKnownIdAndAppendsANewOne) {
    // Nothing is stored yet, so the new profile is appended to the two defaults. The second save
    // finds "receipt" at position 0 and replaces it there.
    service->saveProfile(profile("kitchen", PrinterConnectionMode::networkDirect));
    PrinterProfile receipt = profile("receipt");
    receipt.printerId = "EPSON";
    service->saveProfile(receipt);

    const auto profiles = load();
    EXPECT_EQ(ids(profiles), (std::vector<QString>{"receipt", "document", "kitchen"}));
    EXPECT_EQ(profiles[0].printerId, "EPSON");
}

TEST_F(PrinterProfilesTest, DeleteWhileNothingIsStoredStoresTheDefaultsWithTheChange) {
    service->deleteProfile("receipt");
    EXPECT_EQ(ids(load()), (std::vector<QString>{"document"}));
    // An unknown id leaves the list as it was and is no error.
    service->deleteProfile("nothing-by-this-id");
    EXPECT_EQ(ids(load()), (std::vector<QString>{"document"}));
    service->deleteProfile("document");
    // Deleting the last profile writes "[]" rather than removing the entry, which is what keeps
    // the defaults from returning.
    EXPECT_EQ(store->entries[kPrintersKey], "[]");
    EXPECT_TRUE(load().empty());
}

TEST_F(PrinterProfilesTest, DeleteRemovesEveryProfileWithTheId) {
    store->entries[kPrintersKey] =
        R"([{"id":"a","label":"A"},{"id":"b","label":"B"},{"id":"a","label":"A2"}])";
    service->deleteProfile("a");
    EXPECT_EQ(ids(load()), (std::vector<QString>{"b"}));
}

TEST_F(PrinterProfilesTest, AnUnreadableListIsKeptAsideNotOverwrittenByTheDefaults) {
    store->entries[kPrintersKey] = "not json";
    service->saveProfile(profile("kitchen"));

    // The old text survives under a second key, while the main key gets the defaults plus the
    // saved profile.
    EXPECT_EQ(store->entries[kPrintersKey + ".unreadable"], "not json");
    EXPECT_EQ(ids(load()), (std::vector<QString>{"receipt", "document", "kitchen"}));
}

TEST_F(PrinterProfilesTest, StoreErrorsReachTheCaller) {
    store->failReads.insert(kPrintersKey);
    EXPECT_THROW(load(), SecureStoreError);
    // Cleared first, so that the next error can only come from the write.
    store->failReads.clear();
    store->failWrites.insert(kPrintersKey);
    EXPECT_THROW(service->saveProfile(profile("x")), SecureStoreError);
}

TEST_F(PrinterProfilesTest, StoredPrinterChoicesAreReadAsTheyStand) {
    // Without an entry there is no value at all, which callers can tell from a stored empty text.
    EXPECT_EQ(service->getPreferredPrinterId(), std::nullopt);
    EXPECT_EQ(service->getDocumentPrinterId(), std::nullopt);
    store->entries["preferred_printer_id"] = "EPSON";
    store->entries["document_printer_id"] = "HP LaserJet";
    EXPECT_EQ(service->getPreferredPrinterId(), "EPSON");
    EXPECT_EQ(service->getDocumentPrinterId(), "HP LaserJet");
}

TEST_F(PrinterProfilesTest, TheRoleProfilesSetThePrinterChoices) {
    const QString preferred = "preferred_printer_id", document = "document_printer_id";
    PrinterProfile receipt = PrinterProfile::defaults()[0];
    receipt.printerId = "EPSON_TM";
    service->saveProfile(receipt);
    EXPECT_EQ(service->getPreferredPrinterId(), "EPSON_TM");
    // Saving the receipt profile must not create the other role's entry, not even an empty one.
    EXPECT_FALSE(store->entries.contains(document));

    PrinterProfile paper = PrinterProfile::defaults()[1];
    paper.printerId = "HP_A4";
    service->saveProfile(paper);
    EXPECT_EQ(service->getDocumentPrinterId(), "HP_A4");
    EXPECT_EQ(service->getPreferredPrinterId(), "EPSON_TM");

    // Another profile leaves both choices alone, whatever it names.
    PrinterProfile kitchen = profile("kitchen");
    kitchen.printerId = "KITCHEN";
    service->saveProfile(kitchen);
    EXPECT_EQ(service->getPreferredPrinterId(), "EPSON_TM");

    // A receipt printer on the network is chosen by its address and port; a document profile there,
    // or a receipt profile by Bluetooth, leaves no choice (an empty text).
    receipt.connectionMode = PrinterConnectionMode::networkDirect;
    // No port is set, so 9100 is added. The printer id "EPSON_TM" is still in the profile but no
    // longer counts in this mode.
    receipt.address = "10.0.0.7";
    service->saveProfile(receipt);
    EXPECT_EQ(service->getPreferredPrinterId(), "10.0.0.7:9100");
    paper.connectionMode = PrinterConnectionMode::networkDirect;
    paper.address = "10.0.0.8";
    service->saveProfile(paper);
    EXPECT_EQ(service->getDocumentPrinterId(), "");
    receipt.connectionMode = PrinterConnectionMode::bluetooth;
    service->saveProfile(receipt);
    EXPECT_EQ(service->getPreferredPrinterId(), "");
    service->deleteProfile("document");
    // The choice was already empty before the delete and stays an empty text.
    EXPECT_EQ(service->getDocumentPrinterId(), "");
}

TEST_F(PrinterProfilesTest, TheListAndTheChoiceAreStoredTogetherOrNotAtAll) {
    PrinterProfile receipt = PrinterProfile::defaults()[0];
    receipt.printerId = "EPSON_TM";
    // The two writes are made to fail in turn, so the test catches a half-done save whichever
    // entry is written first.
    store->failWrites.insert("preferred_printer_id");
    EXPECT_THROW(service->saveProfile(receipt), SecureStoreError);
    EXPECT_FALSE(store->entries.contains(kPrintersKey));

    // Assigning replaces the set, so from here only the list fails.
    store->failWrites = {kPrintersKey};
    EXPECT_THROW(service->saveProfile(receipt), SecureStoreError);
    EXPECT_FALSE(store->entries.contains("preferred_printer_id"));

    store->failWrites.clear();
    service->saveProfile(receipt);
    EXPECT_EQ(service->getPreferredPrinterId(), "EPSON_TM");
    EXPECT_EQ(load()[0].printerId, "EPSON_TM");
}

}  // namespace
