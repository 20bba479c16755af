// The settings dialog driven as a user would: clicking the sidebar, typing into fields, pressing
// the tabs' buttons, over the real hardware service with devices on loopback.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/network/http_client.h"
#include "core/ui/notice_queue.h"
#include "features/catalog/data/pos_repository_impl.h"
#include "features/database/pos_database.h"
#include "features/settings/presentation/general_tab.h"
#include "features/settings/presentation/hardware_tab.h"
#include "features/settings/presentation/printers_tab.h"
#include "features/settings/presentation/receipt_tab.h"
#include "features/settings/presentation/scale_tab.h"
#include "features/settings/presentation/settings_dialog.h"
#include "features/settings/presentation/terminal_tab.h"
#include "settings_fixture.h"

using namespace kv;
using test::FakeDevice;

namespace {

// Works the settings dialog through mouse and key events and checks the outcome in three places:
// the widgets' texts, the entries of the store in world, and the bytes that fake devices receive.
// A test prepares world first and then calls open(), because the dialog shows what the store and
// services hold at that time. Saves to the store are checked straight after the click, whereas
// device work finishes later and is awaited with waitForNotice() or spinUntil(). Members are
// destroyed in reverse order, so the window goes before the notice clock and the services it uses.
class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest() {
        window.resize(1366, 768);
        // The empty owner makes this a pointer that never deletes the member clock. No test here
        // moves that clock, so the queue sees time standing still.
        ui::NoticeQueue::of(&window).setClock(std::shared_ptr<Clock>(std::shared_ptr<void>(), &noticeClock));
    }
    ~SettingsDialogTest() override {
        // Runs before any member is destroyed, so the dialog ends while its window and services
        // still exist. The QPointer is null if no dialog was opened or if it has already been
        // deleted.
        if (dialog) dialog->done(ui::Dialog::Rejected);
    }

    // Each call makes a new dialog owned by the window, and the dialog member follows the newest
    // only. A test that opens a second one has to finish the first itself.
    SettingsDialog& open() {
        dialog = new SettingsDialog(&window, world.services());
        window.show();
        dialog->open();
        return *dialog;
    }
    // The notice on screen comes first, then those still queued, so a text counts as announced
    // even while another notice is showing.
    QStringList notices() {
        auto& queue = ui::NoticeQueue::of(&window);
        QStringList texts;
        if (queue.current()) texts << queue.current()->text;
        return texts + queue.waiting();
    }
    // A bound, not a delay: a push to a loopback scale takes seconds on a loaded machine.
    bool waitForNotice(const QString& text, int ms = 30000) {
        return test::spinUntil([&] { return notices().contains(text); }, ms);
    }
    // Replaces a field's text as typing would.
    static void retype(QLineEdit* field, const QString& text) {
        // Key events pass through the field's input checks, which setText() would bypass; the tax
        // rate test depends on that.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    static QAbstractButton* button(QWidget* in, const char* name) {
        // Gives the first descendant with that object name, or null. Rows repeat names such as
        // "push" and "edit", so pass the single row or dialog and not the whole tab.
        return in->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // The newest dialog of the window of the given type.
    template <class T>
    T* topDialog() {
        // Searching from the back finds a confirmation before the dialog that was opened earlier
        // beneath it. Finished dialogs may still be children of the window and are passed over.
        const auto all = window.findChildren<T*>();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (!(*it)->isFinished()) return *it;
        return nullptr;
    }

    // Declared first and so destroyed last, since the dialog works on services taken from it.
    test::SettingsWorld world;
    test::FakeClock noticeClock;
    QWidget window;
    QPointer<SettingsDialog> dialog;
};

TEST_F(SettingsDialogTest, SevenTabsInOrderAndTheHeaderNamesTheChosenOne) {
    SettingsDialog& d = open();
    EXPECT_EQ(d.tabKeys(),
              (QStringList{"general", "receipt", "printers", "hardware", "scale", "terminal", "about"}));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(d.navItem(i)->text(), tr(SettingsDialog::kTabs[static_cast<std::size_t>(i)].key));
    EXPECT_EQ(d.selectedTab(), 0);
    EXPECT_EQ(d.headerTitle(), "General");
    // Tabs count from 0, so index 4 is "scale" in the list above.
    QTest::mouseClick(d.navItem(4), Qt::LeftButton);
    EXPECT_EQ(d.selectedTab(), 4);
    EXPECT_EQ(d.headerTitle(), "Scale");
    EXPECT_TRUE(d.navItem(4)->isChecked());
    EXPECT_FALSE(d.navItem(0)->isChecked());
    EXPECT_EQ(d.card()->width(), SettingsDialog::kWidth);
    EXPECT_EQ(d.card()->height(), SettingsDialog::kHeight);
    QTest::mouseClick(d.closeButton(), Qt::LeftButton);
    EXPECT_TRUE(d.isFinished());
}

TEST_F(SettingsDialogTest, AnEmptyBusinessNameSavesKortivaShopAndARateOfAPointSaves20) {
    SettingsDialog& d = open();
    d.selectTab(1);
    ReceiptTab* tab = d.receiptTab();
    // Nothing is stored yet, so this is the default name, the same one an emptied field is saved
    // as.
    EXPECT_EQ(tab->field(ReceiptTab::name)->text(), "Kortiva Shop");
    retype(tab->field(ReceiptTab::name), "");
    // The x is refused and the lone point stays. It is allowed as input but is not a number, so
    // saving falls back to 20.0.
    retype(tab->field(ReceiptTab::taxRate), "x.");
    EXPECT_EQ(tab->field(ReceiptTab::taxRate)->text(), ".") << "only digits and points can be typed";
    // The outer spaces are trimmed on saving while the inner ones stay.
    retype(tab->field(ReceiptTab::address), "  12 Rue Atlas  ");
    QTest::mouseClick(tab->saveButton(), Qt::LeftButton);

    EXPECT_EQ(world.store->entries["receipt_merchant_name"], "Kortiva Shop");
    EXPECT_EQ(world.store->entries["receipt_tax_rate"], "20.0");
    EXPECT_EQ(world.store->entries["receipt_merchant_address"], "12 Rue Atlas");
    EXPECT_TRUE(waitForNotice("Receipt settings saved"));
    EXPECT_EQ(tab->field(ReceiptTab::name)->text(), "") << "the fields are not reloaded after the save";
}

TEST_F(SettingsDialogTest, AStoredRateOf5Point5Shows5Point50) {
    // Set before open(), as the field is filled from the store when the dialog is made ready.
    world.store->entries["receipt_tax_rate"] = "5.5";
    SettingsDialog& d = open();
    EXPECT_EQ(d.receiptTab()->field(ReceiptTab::taxRate)->text(), "5.50");
}

TEST_F(SettingsDialogTest, UnreadableReceiptSettingsShowTheErrorAndOfferNoSave) {
    world.store->entries["receipt_merchant_name"] = "Atlas";
    // One unreadable key is enough to block saving for the whole receipt tab, and the logo button
    // on the terminal tab too.
    world.store->failReads = {"receipt_merchant_name"};
    SettingsDialog& d = open();
    EXPECT_TRUE(d.receiptTab()->loadErrorText().contains("could not be read"));
    EXPECT_FALSE(d.receiptTab()->saveButton()->isEnabled());
    EXPECT_FALSE(d.terminalTab()->saveLogoButton()->isEnabled());
    QTest::mouseClick(d.receiptTab()->saveButton(), Qt::LeftButton);
    // The click on the disabled button must leave the stored name alone; otherwise a failed read
    // could end with defaults written over good data.
    EXPECT_EQ(world.store->entries["receipt_merchant_name"], "Atlas");
}

TEST_F(SettingsDialogTest, UnreadableScaleProfilesShowTheErrorAndOfferNoChange) {
    FakeDevice scale;
    // Saved while reads still work, so there is a stored value that a careless write could
    // destroy.
    world.hardware->saveScaleProfile(test::scaleAt(scale));
    const QString stored = world.store->entries[ScaleProfileStorage::kKey];
    world.store->failReads = {ScaleProfileStorage::kKey};
    // Forgets the writes made by the save above, so the emptiness check further down counts only
    // what the dialog does.
    world.store->writes.clear();
    SettingsDialog& d = open();
    d.selectTab(4);
    ScaleTab* tab = d.scaleTab();

    EXPECT_TRUE(tab->profilesMessage().contains("could not be read")) << tab->profilesMessage().toStdString();
    EXPECT_TRUE(tab->profileRows().isEmpty());
    EXPECT_FALSE(tab->addButton()->isEnabled());
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    EXPECT_EQ(tab->openEditor(), nullptr);
    EXPECT_TRUE(world.store->writes.empty());
    EXPECT_EQ(world.store->entries[ScaleProfileStorage::kKey], stored);

    // Once the store reads again, the dialog opened next offers the changes.
    world.store->failReads.clear();
    // The first dialog is finished by hand because open() is about to point the dialog member at
    // another one.
    d.done(ui::Dialog::Rejected);
    ScaleTab* readable = open().scaleTab();
    EXPECT_TRUE(readable->addButton()->isEnabled());
    // Compared with the service's own list, so the test does not depend on how many profiles exist
    // by default.
    EXPECT_EQ(readable->profileRows().size(), static_cast<int>(world.hardware->getScaleProfiles().size()));
}

TEST_F(SettingsDialogTest, ThePreviewShowsTheSampleSaleAndTheTotalPaidWhateverTheTaxSwitch) {
    SettingsDialog& d = open();
    d.selectTab(1);
    ReceiptTab* tab = d.receiptTab();
    for (const bool taxOn : {true, false}) {
        // The first pass uses the switch as it stands, on; the second turns it off with a single
        // click.
        if (!taxOn) QTest::mouseClick(tab->taxSwitch(), Qt::LeftButton);
        // count() is used because operator[] would itself create the missing entry.
        EXPECT_EQ(world.store->entries.count("receipt_tax_enabled"), 0u) << "a switch stores nothing";
        QTest::mouseClick(tab->previewButton(), Qt::LeftButton);
        ReceiptPreviewDialog* preview = tab->openPreview();
        ASSERT_NE(preview, nullptr);
        QStringList items, rows, totals;
        for (const ReceiptPreviewLine& line : preview->preview().lines) {
            if (line.kind == ReceiptPreviewLine::Kind::item) items << line.text;
            if (line.kind == ReceiptPreviewLine::Kind::row) rows << line.text + " " + line.value;
            if (line.kind == ReceiptPreviewLine::Kind::total) totals << line.text + " " + line.value;
        }
        EXPECT_EQ(items, (QStringList{"Bread", "Eggs", "Chips"}));
        EXPECT_EQ(totals, QStringList{"TOTAL 53.00 DH"});
        // The subtotal and the tax add up to the total, 45.33 + 7.67 = 53.00. With the switch off
        // only the tax row disappears; the subtotal and total keep their amounts.
        EXPECT_EQ(rows.contains("TVA (20%) 7.67 DH"), taxOn);
        EXPECT_TRUE(rows.contains("Subtotal 45.33 DH"));
        EXPECT_GT(preview->paper()->height(), 300);
        // Closed in each pass so that the next one looks at a newly opened preview.
        QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
        EXPECT_TRUE(preview->isFinished());
    }
}

TEST_F(SettingsDialogTest, TheScaleEditorsExampleLineFollowsTheLayout) {
    SettingsDialog& d = open();
    d.selectTab(4);
    QTest::mouseClick(d.scaleTab()->addButton(), Qt::LeftButton);
    ScaleProfileEditor* editor = d.scaleTab()->openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), "New Scale Profile");
    // The line reads as 21, then the PLU 00000, then the value 01000, which with three decimals is
    // 1.000.
    EXPECT_EQ(editor->exampleText(),
              QString::fromUtf8("Example: 210000001000  →  PLU: 00000  |  weight: 1.000 kg"));
    // With two decimals the value part becomes 00100, so the example still stands for exactly one
    // unit, now 1.00.
    retype(editor->layoutField(ScaleProfileEditor::decimals), "2");
    QTest::mouseClick(editor->valueTypeSegment(ScaleValueType::price), Qt::LeftButton);
    EXPECT_EQ(editor->exampleText(),
              QString::fromUtf8("Example: 210000000100  →  PLU: 00000  |  price: 1.00 currency"));

    // Saved as a network scale: it joins the list and the PLU card.
    QTest::mouseClick(editor->modeChip(ScaleConnectionMode::networkTcp), Qt::LeftButton);
    ASSERT_NE(editor->ipField(), nullptr);
    retype(editor->nameField(), "Deli");
    retype(editor->ipField(), "10.0.0.5");
    QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
    EXPECT_TRUE(waitForNotice("Scale \"Deli\" saved"));
    const auto rows = d.scaleTab()->profileRows();
    // One profile was there already and the new one is added after it. The PLU card below lists a
    // single row, so the earlier profile is not on it.
    ASSERT_EQ(rows.size(), 2);
    // No port was typed; 8000 is what the editor fills in.
    EXPECT_EQ(rows[1]->property("rowText").toString(), "Deli | Network TCP 10.0.0.5:8000 | Price");
    ASSERT_EQ(d.scaleTab()->pluRows().size(), 1);
}

TEST_F(SettingsDialogTest, APushWithThreeAcceptedAndOneFailedWarns) {
    FakeDevice scale;
    // Replies are chosen by the start of the command. The comma after the number keeps PLU 1 apart
    // from numbers such as 10. Byte 0x06 is the ASCII acknowledgement.
    scale.on("W,PLU,1,", {"\x06\r\n"});
    scale.on("W,PLU,2,", {"\x06\r\n"});
    // One refusal in the middle: the push must carry on to PLU 4 and count the failure, giving 3
    // accepted and 1 failed.
    scale.on("W,PLU,3,", {"NAK\r\n"});
    scale.on("W,PLU,4,", {"\x06\r\n"});
    world.catalogue = {test::weighedProduct(1, "Tomatoes", 12.5), test::weighedProduct(2, "Apples", 9),
                       test::weighedProduct(3, "Pears", 11), test::weighedProduct(4, "Figs", 40)};
    world.hardware->saveScaleProfile(test::scaleAt(scale));
    SettingsDialog& d = open();
    d.selectTab(4);
    ASSERT_EQ(d.scaleTab()->pluRows().size(), 1);
    QWidget* row = d.scaleTab()->pluRows()[0];
    QTest::mouseClick(button(row, "push"), Qt::LeftButton);
    // Checked right after the click, before the event loop runs and the push can finish. The row
    // is fetched again each time because the tab may replace its rows when the state changes.
    EXPECT_FALSE(button(d.scaleTab()->pluRows()[0], "push")->isEnabled());
    EXPECT_FALSE(button(d.scaleTab()->pluRows()[0], "import")->isEnabled());
    EXPECT_EQ(button(d.scaleTab()->pluRows()[0], "push")->text(), tr("label_pushing"));
    ASSERT_TRUE(waitForNotice(QString::fromUtf8("⚠ 3 synced, 1 failed — check scale connection")));
    // The warning must be the notice on screen, since its colour is read from current() and not
    // from the waiting ones.
    EXPECT_EQ(ui::NoticeQueue::of(&window).current()->ground, QColor(0xFFEA580C));
    EXPECT_TRUE(d.scaleTab()->pluRows()[0]->property("rowText").toString().endsWith(
        QString::fromUtf8("⚠ 3 ok / 1 failed")));
    // Once the result is in, the row can be pushed again without reopening the dialog.
    EXPECT_TRUE(button(d.scaleTab()->pluRows()[0], "push")->isEnabled());
}

TEST_F(SettingsDialogTest, ChoosingTheReceiptPrinterFromTheInstalledQueuesSendsReceiptsThere) {
    FakeDevice printer;
    // Creates an installed print queue whose jobs end up at the fake device.
    const QString queue = world.queueFor(printer);
    SettingsDialog& d = open();
    d.selectTab(2);
    PrintersTab* tab = d.printersTab();
    auto rows = tab->profileRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->property("rowText").toString(),
              "Receipt Printer | Installed Printer | 80 mm | Not configured");
    // A test print needs a printer, so the button stays off while the row says "Not configured".
    EXPECT_FALSE(button(rows[0], "testPrint")->isEnabled());

    QTest::mouseClick(button(rows[0], "edit"), Qt::LeftButton);
    PrinterProfileEditor* editor = tab->openEditor();
    ASSERT_NE(editor, nullptr);
    // The editor opens before the installed queues are known and its list fills later, hence the
    // wait.
    ASSERT_TRUE(test::spinUntil([&] { return !editor->printerRows().empty(); }, 20000));
    QAbstractButton* choice = nullptr;
    // Matched by name because the list may hold other queues besides this one.
    for (QAbstractButton* r : editor->printerRows())
        if (r->text() == queue) choice = r;
    ASSERT_NE(choice, nullptr);
    QTest::mouseClick(choice, Qt::LeftButton);
    EXPECT_TRUE(choice->isChecked());
    QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);

    EXPECT_EQ(world.store->entries["preferred_printer_id"], queue);
    EXPECT_TRUE(waitForNotice("Profile \"Receipt Printer\" saved"));
    // Fetched again after the save; the row's text loses "Not configured" and its test button
    // comes on.
    rows = tab->profileRows();
    EXPECT_EQ(rows[0]->property("rowText").toString(), "Receipt Printer | Installed Printer | 80 mm");
    ASSERT_TRUE(button(rows[0], "testPrint")->isEnabled());

    // The receipt tab's test print now reaches that printer as an ESC/POS job.
    d.selectTab(1);
    QTest::mouseClick(d.receiptTab()->testPrintButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForNotice("Test receipt printed", 20000));
    // The notice and the arrival of the bytes are awaited separately, as the device may read the
    // job after the dialog has reported it.
    ASSERT_TRUE(test::spinUntil([&] { return printer.received().contains("Chips"); }, 20000));
    // 0x1D is the GS byte that opens many ESC/POS commands, so the job carries printer commands
    // and not only plain text.
    EXPECT_TRUE(printer.received().contains('\x1d'));
}

TEST_F(SettingsDialogTest, DeletingAsksFirst) {
    SettingsDialog& d = open();
    d.selectTab(2);
    QTest::mouseClick(button(d.printersTab()->profileRows()[1], "delete"), Qt::LeftButton);
    ui::Dialog* ask = topDialog<ui::Dialog>();
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(button(ask, "cancelButton"), Qt::LeftButton);
    EXPECT_EQ(d.printersTab()->profileRows().size(), 2);
    // The profiles shown so far are defaults that were never stored, and cancelling must not write
    // them. contains() looks without creating the entry.
    EXPECT_FALSE(world.store->entries.contains("printer_profiles_v1"));

    QTest::mouseClick(button(d.printersTab()->profileRows()[1], "delete"), Qt::LeftButton);
    // The cancelled question is finished and therefore skipped, so this is the second one.
    ask = topDialog<ui::Dialog>();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(ask->findChild<QLabel*>("confirmMessage")->text() == "Remove \"Document Printer\"?");
    QTest::mouseClick(button(ask, "confirmButton"), Qt::LeftButton);
    EXPECT_EQ(d.printersTab()->profileRows().size(), 1);
    EXPECT_TRUE(waitForNotice("Profile deleted"));
}

TEST_F(SettingsDialogTest, TheGeneralTabAppliesTheLanguageOnlyWhenSaved) {
    SettingsDialog& d = open();
    GeneralTab* tab = d.generalTab();
    EXPECT_TRUE(tab->languageChip(0)->isChecked());
    QTest::mouseClick(tab->languageChip(1), Qt::LeftButton);
    QTest::mouseClick(tab->accentCircle(4), Qt::LeftButton);
    EXPECT_TRUE(tab->languageChip(1)->isChecked());
    EXPECT_EQ(tab->selectedColourText(), "Selected: Orange");
    // The chip and the accent text already show the new choice while the application's state still
    // has the old language.
    EXPECT_EQ(world.appSettings->state().locale, "en");
    QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
    // Language and accent change together in one save, with 4 being the index of the circle
    // clicked; the currency was not touched and stays DH.
    EXPECT_EQ(world.appSettings->state(), (AppSettingsState{"fr", "DH", 4}));
    EXPECT_TRUE(waitForNotice(AppTranslations::tr("general_settings_saved", "fr")));

    // The dialog's texts follow the new language when the application announces it.
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers before it returns, so the texts can be checked at once without running
    // the event loop.
    for (QWidget* w : d.findChildren<QWidget*>()) QCoreApplication::sendEvent(w, &change);
    QCoreApplication::sendEvent(&d, &change);
    EXPECT_EQ(d.headerTitle(), AppTranslations::tr("general", "fr"));
    EXPECT_EQ(d.navItem(1)->text(), AppTranslations::tr("receipt", "fr"));
    // So do the tabs' banners, made before the change.
    EXPECT_EQ(d.printersTab()->findChild<QLabel*>("bannerText")->text(),
              AppTranslations::tr("printers_banner", "fr"));
    EXPECT_EQ(d.scaleTab()->findChild<QLabel*>("bannerText")->text(),
              AppTranslations::tr("scales_banner", "fr"));
}

TEST_F(SettingsDialogTest, TheHardwareSwitchesShowFixedValues) {
    SettingsDialog& d = open();
    d.selectTab(3);
    // The values expected after a click on each tile, in tile order: a click must not flip any of
    // them.
    const bool expected[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        QAbstractButton* toggle = d.hardwareTab()->tile(i)->toggle();
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(toggle->isChecked(), expected[i]);
    }
    EXPECT_TRUE(world.store->writes.empty());
}

TEST_F(SettingsDialogTest, TheTerminalTabShowsTheRecordWithoutItsToken) {
    world.terminal->terminal = Terminal{.id = std::nullopt,
                                        .deviceName = "Caisse 1",
                                        .tenantId = "tenant-9",
                                        .branchId = "3",
                                        .apiToken = "tok-secret",
                                        .businessType = "retail"};
    SettingsDialog& d = open();
    d.selectTab(5);
    EXPECT_EQ(d.terminalTab()->shows(), TerminalTab::Shows::record);
    // The whole list is compared, so an additional row, such as one with the token, would fail.
    // The stored "retail" is shown capitalised.
    EXPECT_EQ(d.terminalTab()->infoRows(), (QStringList{"Device Name: Caisse 1", "Business Type: Retail",
                                                        "Tenant ID: tenant-9", "Branch ID: 3"}));
    // Looks at the labels of all the tabs and not only of the terminal tab.
    for (QLabel* l : d.findChildren<QLabel*>()) EXPECT_FALSE(l->text().contains("tok-secret"));
    // With an empty logo path there is neither a Remove button nor a path box.
    EXPECT_FALSE(d.terminalTab()->removeLogoButton()->isVisibleTo(d.terminalTab()));
    EXPECT_EQ(d.terminalTab()->logoPathText(), "");
}

TEST_F(SettingsDialogTest, WithoutATerminalRecordTheTabSaysSo) {
    SettingsDialog& d = open();
    EXPECT_EQ(d.terminalTab()->shows(), TerminalTab::Shows::none);
}

TEST_F(SettingsDialogTest, ThePluListViewerSearchesAndSorts) {
    FakeDevice scale;
    // This scale is asked with the single byte 0x05 in place of a text line, so that byte both
    // ends the request and selects the reply.
    scale.setRequestEnd(QByteArray(1, '\x05'));
    scale.on(QByteArray(1, '\x05'), {"12,Tomatoes,12.5\r\n1205,Olives,30\r\n7,Cheese,90\r\n", true});
    ScaleProfile raw = test::scaleAt(scale);
    raw.protocol = ScaleProtocol::rawLabel;
    world.hardware->saveScaleProfile(raw);
    SettingsDialog& d = open();
    d.selectTab(4);
    QTest::mouseClick(button(d.scaleTab()->pluRows()[0], "import"), Qt::LeftButton);
    // The import runs over the network and the viewer opens only when the records are in, hence
    // the wait.
    ASSERT_TRUE(test::spinUntil([&] { return d.scaleTab()->openPluList() != nullptr; }));
    PluListDialog* viewer = d.scaleTab()->openPluList();
    EXPECT_EQ(viewer->countText(), "3 / 3 entries shown");
    EXPECT_EQ(viewer->subtitleText(),
              QStringLiteral("3 records read from scale  %1:%2").arg(scale.host()).arg(scale.port()));
    // The digits match PLU 12 and PLU 1205 but not 7, which leaves 2 of 3.
    QTest::keyClicks(viewer->searchField(), "12");
    EXPECT_EQ(viewer->countText(), "2 / 3 entries shown");
    // Typed after the text already there, so the search is now "12x" and matches nothing.
    QTest::keyClicks(viewer->searchField(), "x");
    EXPECT_EQ(viewer->emptyText(), "No matching records");
    // Emptied so that the sort below works on all three records again.
    viewer->searchField()->clear();
    QTest::mouseClick(viewer->sortHeader(PluListFilter::SortKey::price), Qt::LeftButton);
    // The second click on the same header ends in descending order: 90, 30 and 12.5, which are
    // PLUs 7, 1205 and 12.
    QTest::mouseClick(viewer->sortHeader(PluListFilter::SortKey::price), Qt::LeftButton);
    std::vector<std::int64_t> order;
    for (const auto& e : viewer->filter().shown()) order.push_back(e.plu);
    EXPECT_EQ(order, (std::vector<std::int64_t>{7, 1205, 12}));
}

// The side rail opens the dialog with the application's own services; the PLU push then sends the
// weighed products of the local catalogue.
TEST_F(SettingsDialogTest, TheRailsEntryTakesTheApplicationsServicesFromTheLocator) {
    auto db = std::make_shared<PosDatabase>(QDir(world.home.path()).filePath("data/kortiva_pos.sqlite"));
    auto product = [](std::int64_t id, const char* name, bool weighed) {
        db::CatalogProduct p;
        p.id = id;
        p.name = Json{{"en", name}};
        p.sku = std::to_string(id);
        p.price = 10;
        p.isWeighed = weighed;
        return p;
    };
    // Two weighed products around one that is not, so the push has something to leave out.
    db->insertCatalog({}, {},
                      {product(1, "Tomatoes", true), product(2, "Bread", false), product(3, "Figs", true)},
                      Json::object());
    // No request reaches a server here: the client points at nothing.
    auto client = std::make_shared<HttpClient>(HttpClientOptions{QStringLiteral("http://127.0.0.1:9/")});
    auto repository = std::make_shared<PosRepositoryImpl>(
        db, std::make_shared<ProductRemoteDataSource>(client),
        std::make_shared<CategoryRemoteDataSource>(client), std::make_shared<UserRemoteDataSource>(client),
        std::make_shared<StockRemoteDataSource>(client),
        PosRepositoryImpl::Collaborators{.scaleProfiles = [] { return std::vector<ScaleProfile>{}; },
                                         .clock = world.clock});
    ServiceLocator& locator = sl();
    // The locator is shared by the whole process, so it is emptied before these services go in and
    // again at the end, to keep them out of other tests.
    locator.reset();
    locator.registerSingleton<SecureStore>(world.store);
    locator.registerSingleton<HardwareService>(world.hardware);
    locator.registerSingleton<AppSettingsCubit>(world.appSettings);
    locator.registerSingleton<DeviceRepository>(world.terminal);
    locator.registerSingleton<PosRepository>(repository);

    FakeDevice scale;
    // Acknowledges every command without a rule of its own, so each product sent is accepted.
    scale.otherwise({"\x06\r\n"});
    world.hardware->saveScaleProfile(test::scaleAt(scale));
    window.show();
    // Unlike open(), this passes no services: show() has to find them in the locator. The result
    // goes into the member so that the destructor finishes it.
    dialog = SettingsDialog::show(&window);
    dialog->selectTab(4);
    QTest::mouseClick(button(dialog->scaleTab()->pluRows()[0], "push"), Qt::LeftButton);
    // Waits until the profile with id "deli" is no longer busy, because the received bytes are
    // complete only after the push has ended.
    ASSERT_TRUE(test::spinUntil([&] { return !dialog->session().scales().state().isBusy("deli"); }));
    EXPECT_TRUE(scale.received().startsWith("W,PLU,1,Tomatoes")) << scale.received().toStdString();
    EXPECT_TRUE(scale.received().contains("W,PLU,3,Figs"));
    EXPECT_FALSE(scale.received().contains("Bread"));
    locator.reset();
}

}  // namespace
