// The settings tabs' state machines over the real hardware service: what each tab loads, saves,
// prints and sends, and what it tells the user.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include "core/i18n/app_translations.h"
#include "features/device/hardware/scale_profile_storage.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "features/documents/domain/text/document_texts.h"
#include "platform/bluetooth/bluetooth_devices.h"
#include "settings_fixture.h"

using namespace kv;
using test::FakeDevice;

namespace {

// Runs the tabs against one SettingsWorld. A test first arranges the store, the catalogue or the
// hardware, then calls open(), which builds the session and starts it, and then drives one tab's
// cubit. What the user would be told collects in notices, in order of arrival. Printing and scale
// work finish on the event loop, so tests wait for a notice or a state before they check results.
class SettingsTabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scheduler starts with the first test that asks for it and is shared from then on. A
        // fatal failure in SetUp skips the test body, so a machine without a working scheduler
        // reports that error instead of a row of timeouts.
        ASSERT_TRUE(test::SettingsWorld::cupsd().running())
            << test::SettingsWorld::cupsd().error().toStdString();
    }

    // Made after the test has arranged the store.
    SettingsSession& open() {
        // services() hands over the shared pointers as they are at this moment. A test that
        // replaces world.hardware has to do so before open(), or the session keeps the old one.
        session = std::make_unique<SettingsSession>(world.services());
        // Listening begins before start(), so a notice sent while the tabs load is not missed.
        subscription = session->notices().listen([this](const SettingsNotice& n) { notices.push_back(n); });
        session->start();
        return *session;
    }
    QStringList noticeTexts() const {
        QStringList texts;
        for (const auto& n : notices) texts << n.text;
        return texts;
    }
    // Counts the notices collected since the last clear, not new ones, so a second wait in the
    // same test has to ask for 2. The limit is in milliseconds.
    bool waitForNotices(std::size_t n, int ms = 10000) {
        return test::spinUntil([&] { return notices.size() >= n; }, ms);
    }

    // Declared before the session and so destroyed after it: the catalogue callback given to the
    // session points into this object.
    test::SettingsWorld world;
    std::unique_ptr<SettingsSession> session;
    Subscription subscription;
    // Tests clear this list after their preparations, so that a "saved" notice does not shift the
    // indexes they check.
    std::vector<SettingsNotice> notices;
};

// ---- General ----

TEST_F(SettingsTabsTest, GeneralShowsTheApplicationsChoicesAndSavesThemAsOneChange) {
    world.store->entries = {{"general_language", "fr"}, {"general_currency", "EUR"}, {"general_accent", "9"}};
    // The application settings were created with the world, before the entries were set, so they
    // have to be read again for the tab to start from them.
    world.appSettings->load();
    GeneralSettingsCubit& general = open().general();
    // The stored accent "9" shows as 5, so a value outside the range cannot reach the screen.
    EXPECT_EQ(general.state(), (GeneralSettingsState{"fr", "EUR", 5}));

    general.chooseLanguage("ar");
    general.chooseCurrency("MAD");
    general.chooseAccent(2);
    EXPECT_EQ(world.appSettings->state().locale, "fr") << "nothing takes effect before the save";
    // Drops earlier writes, so that the count of 3 below covers the language, currency and accent
    // of this save alone.
    world.store->writes.clear();
    general.save();
    EXPECT_EQ(world.appSettings->state(), (AppSettingsState{"ar", "MAD", 2}));
    EXPECT_EQ(world.store->writes.size(), 3u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].tone, SettingsNotice::Tone::success);
    // The notice is in the language just chosen.
    EXPECT_EQ(notices[0].text, AppTranslations::tr("general_settings_saved", "ar"));
}

TEST_F(SettingsTabsTest, AGeneralSaveTheStoreRefusesStoresNothingAndSaysSo) {
    GeneralSettingsCubit& general = open().general();
    general.chooseLanguage("fr");
    general.chooseAccent(3);
    // Only the accent is refused, yet the language must not be stored either: the save is all or
    // nothing, and the running application keeps its old language too.
    world.store->failWrites = {"general_accent"};
    general.save();
    EXPECT_FALSE(world.store->entries.contains("general_language"));
    EXPECT_EQ(world.appSettings->state().locale, "en");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].tone, SettingsNotice::Tone::error);
    // Only the start is compared, as the rest of the text is the reason given for the failure.
    EXPECT_TRUE(notices[0].text.startsWith("Settings not saved: ")) << notices[0].text.toStdString();
    // The choices stay on screen for another try.
    EXPECT_EQ(general.state().language, "fr");
}

// ---- Receipt ----

TEST_F(SettingsTabsTest, ReceiptSettingsLoadIntoTheFormAndSaveAsOneChange) {
    world.store->entries = {{"receipt_merchant_name", "Epicerie Atlas"},
                            {"receipt_tax_rate", "5.5"},
                            {"receipt_format", "a5"},
                            {"receipt_show_barcode", "true"}};
    // The receipt tab has loaded by the time open() returns, so its state can be checked without
    // waiting.
    ReceiptSettingsCubit& receipt = open().receipt();
    EXPECT_EQ(receipt.state().status, LoadStatus::ready);
    EXPECT_EQ(receipt.state().form.merchantName, "Epicerie Atlas");
    EXPECT_EQ(receipt.state().form.taxRate, "5.50");
    EXPECT_EQ(receipt.state().form.format, ReceiptFormat::a5);
    EXPECT_TRUE(receipt.state().form.showBarcode);

    receipt.edit([](ReceiptForm& f) {
        f.merchantName = "";
        f.taxRate = ".";
        f.footerNote = "  ";
    });
    // The defaults are put in on the way to the store: "." becomes a rate of 20, written as
    // "20.0", and the blank footer becomes "Thank You!".
    receipt.save();
    EXPECT_EQ(world.store->entries["receipt_merchant_name"], "Kortiva Shop");
    EXPECT_EQ(world.store->entries["receipt_tax_rate"], "20.0");
    EXPECT_EQ(world.store->entries["receipt_footer_note"], "Thank You!");
    EXPECT_EQ(noticeTexts(), QStringList{"Receipt settings saved"});
    // The form is not reloaded: the emptied name stays empty on screen.
    EXPECT_EQ(receipt.state().form.merchantName, "");
}

TEST_F(SettingsTabsTest, UnreadableReceiptSettingsShowTheErrorAndAreNeverOverwritten) {
    world.store->entries = {{"receipt_merchant_name", "Epicerie Atlas"}};
    // One unreadable key fails the whole load. A form filled with defaults for the missing part
    // could otherwise be saved over the shop's real data.
    world.store->failReads = {"receipt_merchant_name"};
    ReceiptSettingsCubit& receipt = open().receipt();
    EXPECT_EQ(receipt.state().status, LoadStatus::failed);
    EXPECT_FALSE(receipt.state().canSave());
    EXPECT_TRUE(receipt.state().loadError.contains("read failed")) << receipt.state().loadError.toStdString();
    EXPECT_EQ(receipt.state().form.merchantName, "");

    world.store->writes.clear();
    // Calls save() directly, although canSave() is false, to show that the cubit itself refuses
    // and does not rely on a disabled button. It does so without a notice.
    receipt.save();
    EXPECT_TRUE(world.store->writes.empty());
    EXPECT_EQ(world.store->entries["receipt_merchant_name"], "Epicerie Atlas");
    EXPECT_TRUE(notices.empty());
}

TEST_F(SettingsTabsTest, AReceiptSaveTheStoreRefusesStoresNoneOfTheKeys) {
    ReceiptSettingsCubit& receipt = open().receipt();
    receipt.edit([](ReceiptForm& f) { f.merchantName = "Atlas"; });
    // The refused key is not the edited one. A save writes the whole set of receipt keys, and one
    // refusal must keep all of them out of the store.
    world.store->failWrites = {"receipt_footer_note"};
    receipt.save();
    for (const QString& key : ReceiptSettingsStorage::keys())
        EXPECT_FALSE(world.store->entries.contains(key)) << key.toStdString();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].tone, SettingsNotice::Tone::error);
    EXPECT_TRUE(notices[0].text.startsWith("Receipt settings not saved: "));
}

TEST_F(SettingsTabsTest, TestPrintGoesToThePreferredPrinterAsOneEscPosJob) {
    FakeDevice printer;
    world.store->entries["preferred_printer_id"] = world.queueFor(printer);
    ReceiptSettingsCubit& receipt = open().receipt();
    // Left unsaved on purpose: the test print has to use the form as it stands, not the stored
    // settings.
    receipt.edit([](ReceiptForm& f) { f.merchantName = "Unsaved Name"; });
    receipt.testPrint();
    // The flag is set before testPrint() returns, so it can be seen without running the event
    // loop.
    EXPECT_TRUE(receipt.state().printing);
    ASSERT_TRUE(waitForNotices(1, 20000));
    EXPECT_EQ(noticeTexts(), QStringList{"Test receipt printed"});
    EXPECT_FALSE(receipt.state().printing);
    // A second wait is needed because the notice tells of the job being handed over, while the
    // scheduler delivers it to the device in its own time.
    ASSERT_TRUE(test::spinUntil([&] { return printer.received().contains("Chips"); }, 20000));
    EXPECT_TRUE(printer.received().contains("Unsaved Name")) << "the form as it stands is printed";
    // The byte 0x1D (GS) starts ESC/POS commands such as the paper cut and does not occur in a
    // plain text receipt.
    EXPECT_TRUE(printer.received().contains('\x1d')) << "an ESC/POS job";
}

TEST_F(SettingsTabsTest, TestPrintFallsBackToTextAndA4PrintsText) {
    FakeDevice fallback;
    // lpadmin -d makes the queue the scheduler's default destination. The scheduler is shared, so
    // this choice outlasts the test.
    ASSERT_TRUE(test::SettingsWorld::cupsd().admin("lpadmin", {"-d", world.queueFor(fallback)}));
    ReceiptSettingsCubit& receipt = open().receipt();
    // No receipt printer chosen: the job cannot go anywhere, so the text goes to the default printer.
    receipt.testPrint();
    ASSERT_TRUE(waitForNotices(1, 20000));
    EXPECT_EQ(noticeTexts(), QStringList{"Test receipt printed"});
    // Built from the current form and the same fake clock as the printed receipt, so the date line
    // agrees and the bytes can be compared exactly.
    const QByteArray expected =
        buildSaleReceiptText(DocumentContext(receipt.current(), "en"), buildPreviewOrder(world.clock->now()))
            .toUtf8();
    // Waits for the full length rather than for a word, since the receipt may arrive in several
    // pieces and the next line compares all of it.
    ASSERT_TRUE(test::spinUntil([&] { return fallback.received().size() >= expected.size(); }, 20000));
    EXPECT_EQ(fallback.received(), expected) << "the 42-column text receipt";

    // A4 prints the text even with a receipt printer chosen.
    FakeDevice receiptPrinter;
    // Set after the session was opened: the preferred printer is looked up when the print starts,
    // not once at the beginning.
    world.store->entries["preferred_printer_id"] = world.queueFor(receiptPrinter);
    receipt.edit([](ReceiptForm& f) { f.format = ReceiptFormat::a4; });
    receipt.testPrint();
    ASSERT_TRUE(waitForNotices(2, 20000));
    ASSERT_TRUE(test::spinUntil([&] { return receiptPrinter.received().contains("Chips"); }, 20000));
    // The escape byte 0x1B begins printer commands, so its absence shows that A4 went out as text.
    EXPECT_FALSE(receiptPrinter.received().contains('\x1b'));
}

TEST_F(SettingsTabsTest, ATextPathThatFailsIsReported) {
    // A queue that the scheduler does not know. A printer is chosen here, but nothing can be
    // delivered to it, so the failure has to reach the user as an error.
    world.store->entries["preferred_printer_id"] = "kv_settings_no_such_queue";
    open().receipt().testPrint();
    ASSERT_TRUE(waitForNotices(1, 20000));
    EXPECT_TRUE(notices[0].text.startsWith("Test print failed: Exception: "))
        << notices[0].text.toStdString();
    EXPECT_EQ(notices[0].tone, SettingsNotice::Tone::error) << "a failure is told as one";
}

// ---- Printers ----

TEST_F(SettingsTabsTest, PrinterProfilesAreSavedDeletedAndTheReceiptProfileChoosesTheReceiptPrinter) {
    FakeDevice printer;
    const QString queue = world.queueFor(printer);
    PrinterSettingsCubit& printers = open().printers();
    ASSERT_EQ(printers.state().status, LoadStatus::ready);
    // An empty store still gives two profiles: "Receipt Printer" first and "Document Printer"
    // second.
    ASSERT_EQ(printers.state().profiles.size(), 2u);
    // The installed printers are asked for in the background. The optional stays unset until the
    // answer is there, which keeps "not known yet" apart from "none".
    ASSERT_TRUE(test::spinUntil([&] { return printers.state().installed.has_value(); }, 20000));
    const auto& installed = *printers.state().installed;
    EXPECT_TRUE(
        std::any_of(installed.begin(), installed.end(), [&](const auto& d) { return d.id == queue; }));

    PrinterProfile receipt = printers.state().profiles[0];
    receipt.printerId = queue;
    printers.save(receipt);
    // Saving the profile with the id "receipt" also sets the preferred printer, the one that the
    // receipt tab's test print uses.
    EXPECT_EQ(world.hardware->getPreferredPrinterId(), queue);
    EXPECT_TRUE(printers.state().profiles[0].isConfigured());
    EXPECT_EQ(noticeTexts(), QStringList{"Profile \"Receipt Printer\" saved"});
    EXPECT_EQ(notices[0].duration, std::chrono::seconds(2));

    printers.testPrint(printers.state().profiles[0]);
    ASSERT_TRUE(waitForNotices(2, 20000));
    EXPECT_EQ(notices[1].text, "Test sent to \"Receipt Printer\"");
    ASSERT_TRUE(test::spinUntil(
        [&] { return printer.received().contains("TEST PRINT\nReceipt Printer\n\n"); }, 20000));

    // The second profile was never given a printer. The failure names the profile, so the user
    // knows which one to set up.
    printers.testPrint(printers.state().profiles[1]);
    ASSERT_TRUE(waitForNotices(3));
    EXPECT_EQ(notices[2].text,
              "Print failed: Exception: Profile \"Document Printer\" has no printer assigned");
    EXPECT_EQ(notices[2].tone, SettingsNotice::Tone::error);

    // Deleting the receipt profile also clears the preferred printer, so receipts do not keep
    // going to a printer that is no longer listed.
    printers.remove("receipt");
    EXPECT_EQ(printers.state().profiles.size(), 1u);
    EXPECT_EQ(world.hardware->getPreferredPrinterId(), "");
    EXPECT_EQ(notices.back().text, "Profile deleted");
}

TEST_F(SettingsTabsTest, UnreadablePrinterProfilesShowTheErrorAndRefuseChanges) {
    world.store->failReads = {"printer_profiles_v1"};
    PrinterSettingsCubit& printers = open().printers();
    EXPECT_EQ(printers.state().status, LoadStatus::failed);
    EXPECT_FALSE(printers.state().canEdit());
    // While the list is unreadable a save does nothing, not even a notice. Writing now would
    // replace the stored profiles with a list holding just this one.
    printers.save(PrinterProfile{.id = "x", .label = "X"});
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(world.store->writes.empty());

    // A save the store refuses is reported, and the list is left as it was.
    world.store->failReads.clear();
    // A later successful load makes the tab editable again in the same session, so the next
    // refusal comes from the store and is reported.
    printers.load();
    world.store->failWrites = {"printer_profiles_v1"};
    printers.save(PrinterProfile{.id = "x", .label = "X"});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].text.startsWith("Profile not saved: "));
    EXPECT_EQ(printers.state().profiles.size(), 2u);
}

// ---- Scales ----

TEST_F(SettingsTabsTest, APushWithOneRefusedRecordWarnsAndKeepsTheResult) {
    FakeDevice scale;
    // Replies are chosen by how a request begins. Records 1 and 4 are confirmed with the ACK byte
    // 0x06, record 2 with the word "ACK", and record 3 is refused. Both ways of confirming count,
    // and the record after the refusal is still sent.
    scale.on("W,PLU,1,", {"\x06\r\n"});
    scale.on("W,PLU,2,", {"ACK\r\n"});
    scale.on("W,PLU,3,", {"NAK\r\n"});
    scale.on("W,PLU,4,", {"\x06\r\n"});
    // The fifth product is not marked as weighed. It stands for the goods in a catalogue that have
    // no business on a scale.
    world.catalogue = {test::weighedProduct(1, "Tomatoes", 12.5), test::weighedProduct(2, "Apples", 9),
                       test::weighedProduct(3, "Pears", 11), test::weighedProduct(4, "Figs", 40),
                       Product{.id = 5, .name = Json{{"en", "Bread"}}, .sku = "5", .price = 2}};
    ScaleSettingsCubit& scales = open().scales();
    const ScaleProfile deli = test::scaleAt(scale);
    scales.save(deli);
    notices.clear();
    // The deli scale, a network scale, is the one profile that PLUs can be sent to.
    ASSERT_EQ(scales.state().pluProfiles().size(), 1u);

    scales.push(deli);
    // The push is marked as running before push() returns, which is what lets the next call be
    // refused at once.
    EXPECT_TRUE(scales.state().pushing.contains("deli"));
    EXPECT_TRUE(scales.state().isBusy("deli"));
    scales.readBack(deli);  // refused while the push runs
    EXPECT_FALSE(scales.state().reading.contains("deli"));
    ASSERT_TRUE(waitForNotices(1));
    // Three confirmed and one refused make up the four weighed products. A partial result is
    // amber, and it is still kept for the chip on the profile.
    EXPECT_EQ(notices[0].text, "\u26A0 3 synced, 1 failed \u2014 check scale connection");
    EXPECT_EQ(notices[0].tone, SettingsNotice::Tone::warning);
    EXPECT_FALSE(scales.state().isBusy("deli"));
    ASSERT_TRUE(scales.state().pushResults.contains("deli"));
    EXPECT_EQ(pluResultChipText(scales.state().pushResults.at("deli")), "\u26A0 3 ok / 1 failed");
    EXPECT_FALSE(scale.received().contains("Bread")) << "only weighed products go to the scale";

    // A scale that refuses the connection: the error, and the earlier result stays.
    ScaleProfile gone = deli;
    {
        // Takes a free port and gives it up at the end of the block, so the connection below is
        // refused instead of running into a time limit.
        FakeDevice closed;
        gone.port = closed.port();
    }
    scales.push(gone);
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_TRUE(notices[1].text.startsWith("PLU sync failed: ")) << notices[1].text.toStdString();
    EXPECT_EQ(notices[1].tone, SettingsNotice::Tone::error);
    // The copied profile has the same id, so the failed push concerns the same entry, and it must
    // not wipe the result of the push before it.
    EXPECT_TRUE(scales.state().pushResults.contains("deli"));
}

TEST_F(SettingsTabsTest, ScaleProfilesAreSavedDeletedAndARefusedChangeIsReported) {
    FakeDevice scale;
    ScaleSettingsCubit& scales = open().scales();
    ASSERT_EQ(scales.state().status, LoadStatus::ready);
    // Counted instead of written as a number, so the test does not depend on how many profiles an
    // empty store starts with.
    const std::size_t before = scales.state().profiles.size();
    const ScaleProfile deli = test::scaleAt(scale);
    scales.save(deli);
    ASSERT_EQ(scales.state().profiles.size(), before + 1);
    EXPECT_EQ(scales.state().profiles.back().label, deli.label);
    scales.remove(deli.id);
    EXPECT_EQ(scales.state().profiles.size(), before);
    // Asks the hardware service as well, since the tab could drop the entry from its own list
    // without deleting what is stored.
    EXPECT_EQ(world.hardware->getScaleProfiles().size(), before) << "deleted from the store too";
    EXPECT_EQ(noticeTexts(), (QStringList{QStringLiteral("Scale \"%1\" saved").arg(deli.label),
                                          QStringLiteral("Scale profile deleted")}));

    // Changes the store refuses are told, and the list stays as it was.
    notices.clear();
    world.store->failWrites = {ScaleProfileStorage::kKey};
    scales.save(deli);
    // A profile that is in the list, so the refusal can come only from the store and not from an
    // unknown id.
    scales.remove(scales.state().profiles[0].id);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices[0].text.startsWith("Scale not saved: ")) << notices[0].text.toStdString();
    EXPECT_TRUE(notices[1].text.startsWith("Scale profile not deleted: ")) << notices[1].text.toStdString();
    EXPECT_EQ(notices[1].tone, SettingsNotice::Tone::error);
    EXPECT_EQ(scales.state().profiles.size(), before);
}

// A label scale confirms no record: the push is told as unconfirmed (amber), never as a success.
TEST_F(SettingsTabsTest, APushTheScaleConfirmedNothingOfIsAWarning) {
    FakeDevice label;
    world.catalogue = {test::weighedProduct(1, "Tomatoes", 12.5), test::weighedProduct(2, "Apples", 9)};
    ScaleSettingsCubit& scales = open().scales();
    ScaleProfile raw = test::scaleAt(label);
    // This protocol waits for no acknowledgement, and the fake device is given no replies. Both
    // records therefore count as unconfirmed, neither as sent nor as failed.
    raw.protocol = ScaleProtocol::rawLabel;
    scales.save(raw);
    notices.clear();
    scales.push(raw);
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices[0].text, "\u26A0 2 PLUs sent to \"Deli\", none confirmed \u2014 check the scale");
    EXPECT_EQ(notices[0].tone, SettingsNotice::Tone::warning);
    EXPECT_EQ(pluResultChipText(scales.state().pushResults.at("deli")), "\u26A0 2 unconfirmed");
}

TEST_F(SettingsTabsTest, PushResultTexts) {
    using namespace std::chrono_literals;
    // 812'400 microseconds are 812.4 ms and show as "812ms"; the fraction is left out.
    const ScaleSyncResult clean{.sent = 3, .elapsed = 812'400us};
    EXPECT_EQ(pluResultNoticeText(clean, "Deli"), "\u2713 Synced 3 PLUs to \"Deli\" in 812ms");
    EXPECT_EQ(pluResultChipText(clean), "\u2713 3 pushed");
    EXPECT_FALSE(pluResultIsWarning(clean));
    // Nothing confirmed is not a success: amber, never "✓ Synced 0 PLUs".
    const ScaleSyncResult quiet{.sent = 0, .unconfirmed = 4, .elapsed = 20ms};
    EXPECT_EQ(pluResultNoticeText(quiet, "Label"),
              "\u26A0 4 PLUs sent to \"Label\", none confirmed \u2014 check the scale");
    EXPECT_EQ(pluResultChipText(quiet), "\u26A0 4 unconfirmed");
    EXPECT_TRUE(pluResultIsWarning(quiet));
    // With at least one record confirmed and none failed, the result stays a success, and the
    // unconfirmed record is mentioned in brackets.
    const ScaleSyncResult partly{.sent = 2, .unconfirmed = 1, .elapsed = 20ms};
    EXPECT_EQ(pluResultNoticeText(partly, "Deli"),
              "\u2713 Synced 2 PLUs to \"Deli\" in 20ms (1 more sent without confirmation)");
    EXPECT_FALSE(pluResultIsWarning(partly));
    // A single failure makes it a warning, however many records were confirmed. The three counts
    // are listed apart and the time is left out.
    const ScaleSyncResult mixed{.sent = 3, .failed = 1, .unconfirmed = 2};
    EXPECT_EQ(pluResultNoticeText(mixed, "Deli"),
              "\u26A0 3 synced, 2 unconfirmed, 1 failed \u2014 check scale connection");
    EXPECT_EQ(pluResultChipText(mixed), "\u26A0 3 ok / 1 failed, 2 unconfirmed");
    EXPECT_TRUE(pluResultIsWarning(mixed));
}

TEST_F(SettingsTabsTest, ATestReadingShowsTheUnitTheScaleSent) {
    FakeDevice pounds, bare;
    pounds.setRequestEnd("\r");
    // The reply carries status fields, a sign and leading zeros. Only the number and its unit
    // reach the user: "+0002.500lb" becomes "2.500 lb".
    pounds.on("\r", {"ST,GS,+0002.500lb\r\n"});
    bare.setRequestEnd("\r");
    // This scale sends no unit. The notice leaves it out, since assuming kilograms could misstate
    // the weight; the number is still written with three decimals.
    bare.on("\r", {"1.25\r\n"});
    ScaleSettingsCubit& scales = open().scales();
    scales.testRead(test::scaleAt(pounds));
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices[0].text, "Scale \"Deli\": 2.500 lb");
    scales.testRead(test::scaleAt(bare, "b", "Bench"));
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(notices[1].text, "Scale \"Bench\": 1.250");
    EXPECT_EQ(weightNoticeText("Deli", {1.25, "kg"}), "Scale \"Deli\": 1.250 kg");

    ScaleProfile embedded = ScaleProfile::defaultProfile();
    // A profile without a network connection is turned down with a notice, not passed over in
    // silence.
    scales.testRead(embedded);
    ASSERT_TRUE(waitForNotices(3));
    EXPECT_EQ(notices[2].text,
              "Scale read failed: Exception: Profile \"Default Scale\" is not a network TCP scale");
}

TEST_F(SettingsTabsTest, AReadBackOpensTheViewerOnlyWithRecords) {
    FakeDevice empty, stocked;
    empty.setRequestEnd(QByteArray(1, '\x05'));
    stocked.setRequestEnd(QByteArray(1, '\x05'));
    // The records name no unit and are expected below with "kg"; the price "3" reads as 3.
    stocked.on(QByteArray(1, '\x05'), {"7,Cheese,4.20\r\n8,Olives,3\r\n", true});
    empty.on(QByteArray(1, '\x05'), {"", true});
    ScaleSettingsCubit& scales = open().scales();
    std::vector<PluTable> tables;
    // The records travel on their own channel, apart from the notices. The subscription is held in
    // a variable so that it lasts through the test.
    Subscription viewer = scales.onPluTable([&](const PluTable& t) { tables.push_back(t); });

    ScaleProfile raw = test::scaleAt(empty);
    raw.protocol = ScaleProtocol::rawLabel;
    scales.readBack(raw);
    EXPECT_TRUE(scales.state().reading.contains("deli"));
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices[0].text, "No PLU records found on scale");
    // An empty scale leads to a notice and no table, so the viewer does not open on nothing.
    EXPECT_TRUE(tables.empty());

    ScaleProfile full = test::scaleAt(stocked, "full", "Full");
    full.protocol = ScaleProtocol::rawLabel;
    scales.readBack(full);
    ASSERT_TRUE(test::spinUntil([&] { return !tables.empty(); }));
    EXPECT_EQ(tables[0].profile.id, "full");
    EXPECT_EQ(tables[0].entries,
              (std::vector<ScalePluEntry>{{7, "Cheese", 4.2, "kg"}, {8, "Olives", 3, "kg"}}));
    // By the time the table is handed over the profile is no longer marked as being read.
    EXPECT_FALSE(scales.state().reading.contains("full"));
}

TEST_F(SettingsTabsTest, FoundScalesCountAsAddedByAddressAndPort) {
    // A state built by hand, without a session: isAdded() and pluProfiles() work from the profiles
    // in the state alone.
    ScaleTabState s;
    s.profiles = {ScaleProfile{.id = "a",
                               .label = "A",
                               .connectionMode = ScaleConnectionMode::networkTcp,
                               .address = "10.0.0.5",
                               .port = 8000},
                  ScaleProfile{.id = "b",
                               .label = "B",
                               .connectionMode = ScaleConnectionMode::networkTcp,
                               .address = "10.0.0.6"}};
    // The scale being looked up has no id or label, so the match rests on address and port. Port
    // 4001 on the same address is another scale.
    EXPECT_TRUE(s.isAdded(ScaleProfile{.address = "10.0.0.5", .port = 8000}));
    EXPECT_FALSE(s.isAdded(ScaleProfile{.address = "10.0.0.5", .port = 4001}));
    EXPECT_FALSE(s.isAdded(ScaleProfile{.address = "10.0.0.6", .port = 8000}))
        << "a profile without a port is not the scale found on 8000";
    // The profile without a port still counts as one that PLUs can be sent to, although isAdded()
    // does not match it.
    EXPECT_EQ(s.pluProfiles().size(), 2u);
}

TEST_F(SettingsTabsTest, NothingIsToldAfterTheDialogClosed) {
    FakeDevice slow;
    slow.setRequestEnd("\r");
    slow.on("\r", {"1.000kg\r\n", false, 300});
    ScaleSettingsCubit& scales = open().scales();
    scales.testRead(test::scaleAt(slow));
    // Closed while the reading is under way. The wait after it gives a late answer time to arrive,
    // so that a notice would show up if one were still sent.
    session->close();
    test::spin(600);
    EXPECT_TRUE(notices.empty());
    // The device received its request, so the silence comes from the closed session and not from a
    // reading that never began.
    EXPECT_EQ(slow.requests().size(), 1u) << "the reading ran to its end";
}

// ---- Terminal ----

TEST_F(SettingsTabsTest, TheTerminalRecordIsReadOnce) {
    // Set before open(), because the record is read when the session starts and is expected to be
    // there right afterwards.
    world.terminal->terminal = Terminal{
        .id = "7", .deviceName = "Caisse 1", .tenantId = "t-9", .branchId = "3", .apiToken = "secret-token"};
    TerminalInfoCubit& terminal = open().terminal();
    EXPECT_FALSE(terminal.state().loading);
    ASSERT_TRUE(terminal.state().terminal.has_value());
    EXPECT_EQ(terminal.state().terminal->deviceName, "Caisse 1");
    EXPECT_EQ(businessTypeText("retail"), "Retail");
    // Only the first letter is raised, so text that already begins with a capital is unchanged,
    // and empty text stays empty.
    EXPECT_EQ(businessTypeText("Grocery"), "Grocery");
    EXPECT_EQ(businessTypeText(""), "");
}

// ---- Discovery, on a /24 of loopback addresses of the test's own ----

class LoopbackNetwork final : public DiscoveryNetwork {
public:
    std::optional<QString> localIpv4() override { return own; }
    // Gives no host name, so a found device has to be labelled by its address.
    QCoro::Task<QString> reverseName(QString) override { co_return QString(); }
    std::optional<QString> own;
};

class NoBluetooth final : public BluetoothDevices {
public:
    // Finishes with an empty list, which the printers tab must show as a finished search without
    // results.
    QCoro::Task<std::vector<BluetoothDevice>> knownDevices() override {
        co_return std::vector<BluetoothDevice>();
    }
};

QString freshNetwork() {
    // The upper bound of bounded() is exclusive, so the parts run from 16 to 249 and from 1 to
    // 249. Random parts make it unlikely that two runs at the same time find each other's devices.
    // The trailing point lets callers append the last number.
    return QStringLiteral("127.%1.%2.")
        .arg(QRandomGenerator::global()->bounded(16, 250))
        .arg(QRandomGenerator::global()->bounded(1, 250));
}

TEST_F(SettingsTabsTest, AScaleScanListsWhatAnswersAndAsksItsNameOnlyOnRequest) {
    using namespace std::chrono_literals;
    const QString prefix = freshNetwork();
    FakeDevice scale(QHostAddress(prefix + "20"));
    ASSERT_TRUE(scale.listening());
    scale.setRequestEnd("\r");
    scale.on("\r", {"CAS-PD2 v1.2\r\n"});
    auto network = std::make_shared<LoopbackNetwork>();
    // The network to scan follows from the machine's own address. The .7 lies in the same /24 as
    // the scale on .20.
    network->own = prefix + "7";
    DiscoverySettings discovery;
    // The fake device's port is given at run time, so the search has to be told it. The same port
    // serves as printer port for the second half of the test.
    discovery.scalePorts = {scale.port()};
    discovery.printerPorts = {scale.port()};
    {
        FakeDevice closed;  // no web page anywhere
        discovery.webPort = closed.port();
    }
    discovery.probeConnect = 300ms;
    discovery.bannerConnect = 300ms;
    discovery.bannerSilence = 300ms;
    // Replaced before open(), which passes the pointer on. The store stays the same, so saved
    // profiles still end up in world.store.
    world.hardware = std::make_shared<HardwareServiceImpl>(
        world.store, HardwareParts{.network = network,
                                   .bluetooth = std::make_shared<NoBluetooth>(),
                                   .discovery = discovery,
                                   .scales = test::quickScaleTimings()});
    ScaleSettingsCubit& scales = open().scales();

    scales.scan();
    EXPECT_TRUE(scales.state().scanning);
    scales.scan();  // no second scan while one runs
    ASSERT_TRUE(test::spinUntil([&] { return !scales.state().scanning; }, 20000));
    ASSERT_EQ(scales.state().found.size(), 1u);
    const ScaleProfile found = scales.state().found[0];
    EXPECT_EQ(found.label, "Scale @ " + prefix + "20:" + QString::number(scale.port()));
    // An open port is enough to list a device. Unasked bytes could make a scale or a printer at
    // that address do something.
    EXPECT_TRUE(scale.received().isEmpty()) << "a scan sends the scale nothing";
    EXPECT_FALSE(scales.state().isAdded(found));

    scales.identify(found);
    EXPECT_TRUE(scales.state().identifying.contains(found.id));
    ASSERT_TRUE(test::spinUntil([&] { return scales.state().identifying.empty(); }));
    // The entry is renamed in place: the scale's answer, without its line end, takes the place of
    // "Scale @", and the address follows in brackets.
    EXPECT_EQ(scales.state().found[0].label, "CAS-PD2 v1.2 (" + prefix + "20)");
    EXPECT_EQ(scale.received(), QByteArray("\r"));

    scales.save(scales.state().found[0]);
    // Saving the found profile stores its address and port, and that is what marks the entry as
    // added.
    EXPECT_TRUE(scales.state().isAdded(scales.state().found[0]));

    // The printers tab's searches on the same network: the listener answers on the printer port.
    PrinterSettingsCubit& printers = session->printers();
    printers.scanNetwork();
    EXPECT_TRUE(printers.state().scanStarted);
    // The found list is an optional that may also be set but empty, so the wait asks for both a
    // value and an entry.
    ASSERT_TRUE(
        test::spinUntil([&] { return printers.state().found && !printers.state().found->empty(); }, 20000));
    // The prefix ends in a point, so its last "_" comes from there and the id reads like
    // net_127_20_30_20. replace() changes its string, hence the copy of the const prefix.
    EXPECT_EQ((*printers.state().found)[0].id, "net_" + QString(prefix).replace('.', '_') + "20");
    printers.scanBluetooth();
    // Bluetooth results take the place of the network ones in the same list. The printer found
    // above has to disappear, since no Bluetooth device is known.
    ASSERT_TRUE(test::spinUntil([&] { return printers.state().found && printers.state().found->empty(); }));
}

}  // namespace
