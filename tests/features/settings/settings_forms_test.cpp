// What the settings tabs make of their fields: receipt settings, printer and scale profiles, the
// barcode example, the receipt preview's lines and the PLU list's search and sort.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "features/settings/presentation/bloc/plu_list_filter.h"
#include "features/settings/presentation/bloc/printer_profile_form.h"
#include "features/settings/presentation/bloc/receipt_preview.h"
#include "features/settings/presentation/bloc/receipt_settings_cubit.h"
#include "features/settings/presentation/bloc/scale_profile_form.h"
#include "test_env.h"

using namespace kv;

namespace {

// ---- Receipt form ----

TEST(ReceiptFormTest, EmptyFieldsTakeTheStoresDefaultsAndTheRateReadsAsANumberOr20) {
    // One row of the table: edit changes a form filled from default settings, and check looks at
    // the settings built from it. The name goes into the failure message, so a failing row can be
    // found.
    struct Case {
        const char* name;
        std::function<void(ReceiptForm&)> edit;
        std::function<void(const ReceiptSettings&)> check;
    };
    const Case cases[] = {
        {"empty business name", [](ReceiptForm& f) { f.merchantName = ""; },
         [](const ReceiptSettings& s) { EXPECT_EQ(s.merchantName, "Kortiva Shop"); }},
        {"blank address and phone",
         [](ReceiptForm& f) {
             // Spaces and a tab count as empty, so the defaults apply to blank text as well as to
             // "".
             f.merchantAddress = "  ";
             f.merchantPhone = "\t";
         },
         [](const ReceiptSettings& s) {
             EXPECT_EQ(s.merchantAddress, "123 Main St, Casablanca");
             EXPECT_EQ(s.merchantPhone, "+212 600 000 000");
         }},
        {"blank footer and tax label",
         [](ReceiptForm& f) {
             f.footerNote = "   ";
             f.taxLabel = "";
         },
         [](const ReceiptSettings& s) {
             EXPECT_EQ(s.footerNote, "Thank You!");
             EXPECT_EQ(s.taxLabel, "TVA");
         }},
        {"a rate of a lone point", [](ReceiptForm& f) { f.taxRate = "."; },
         [](const ReceiptSettings& s) { EXPECT_EQ(s.taxRate, 20); }},
        {"a rate with two points", [](ReceiptForm& f) { f.taxRate = "1.2.3"; },
         [](const ReceiptSettings& s) { EXPECT_EQ(s.taxRate, 20); }},
        {"an empty rate", [](ReceiptForm& f) { f.taxRate = ""; },
         [](const ReceiptSettings& s) { EXPECT_EQ(s.taxRate, 20); }},
        {"a rate with spaces", [](ReceiptForm& f) { f.taxRate = " 7.5 "; },
         [](const ReceiptSettings& s) { EXPECT_EQ(s.taxRate, 7.5); }},
        {"a rate beyond 100 is kept", [](ReceiptForm& f) { f.taxRate = "150"; },
         [](const ReceiptSettings& s) { EXPECT_EQ(s.taxRate, 150); }},
        {"optional texts are trimmed and may be empty",
         [](ReceiptForm& f) {
             f.merchantEmail = " shop@example.ma ";
             f.merchantTaxId = "  ";
         },
         [](const ReceiptSettings& s) {
             EXPECT_EQ(s.merchantEmail, "shop@example.ma");
             EXPECT_EQ(s.merchantTaxId, "");
         }},
        {"a blank logo path is none, another is trimmed", [](ReceiptForm& f) { f.logoPath = "  "; },
         [](const ReceiptSettings& s) { EXPECT_EQ(s.logoPath, std::nullopt); }},
        {"a logo path", [](ReceiptForm& f) { f.logoPath = " /srv/logo.png "; },
         [](const ReceiptSettings& s) { EXPECT_EQ(s.logoPath, "/srv/logo.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each row keeps one row's edits out of the next.
        ReceiptForm form = receiptFormFrom(ReceiptSettings{});
        c.edit(form);
        c.check(receiptSettingsFrom(form));
    }
}

// The number 5.5 becomes the text "5.50" and 20 becomes "20.00". An absent logo path becomes empty
// text, since the form field holds a string and has no null state.
TEST(ReceiptFormTest, TheStoredRateShowsWithTwoDecimalsAndTheLogoAsText) {
    ReceiptSettings stored;
    stored.taxRate = 5.5;
    stored.logoPath.reset();
    const ReceiptForm form = receiptFormFrom(stored);
    EXPECT_EQ(form.taxRate, "5.50");
    EXPECT_EQ(form.logoPath, "");
    stored.taxRate = 20;
    EXPECT_EQ(receiptFormFrom(stored).taxRate, "20.00");
    // What was stored comes back unchanged through the form.
    stored.merchantEmail = "a@b.c";
    stored.showBarcode = true;
    stored.format = ReceiptFormat::a5;
    // Compares whole settings, so a field that the form forgets to carry in either direction fails
    // here once its stored value differs from what the form produces. The rate survives because
    // "20.00" reads back as exactly 20.
    EXPECT_EQ(receiptSettingsFrom(receiptFormFrom(stored)), stored);
}

// ---- Receipt preview ----

std::vector<QString> texts(const ReceiptPreview& p, ReceiptPreviewLine::Kind kind) {
    // Joins a line's text and value with one space, as in "Subtotal" and "45.33 DH". A line
    // without a value gets no trailing space. Paper order is kept, so the tests that compare whole
    // lists also check the order of the lines.
    std::vector<QString> out;
    for (const auto& line : p.lines)
        if (line.kind == kind)
            out.push_back(line.text + (line.value.isEmpty() ? QString() : " " + line.value));
    return out;
}

int count(const ReceiptPreview& p, ReceiptPreviewLine::Kind kind) {
    // std::count_if returns a wider signed type, and the cast lets callers compare the result with
    // plain int literals.
    return static_cast<int>(
        std::count_if(p.lines.begin(), p.lines.end(), [&](const auto& l) { return l.kind == kind; }));
}

// A fixed local time, 09:05 on 7 March 2026, keeps the Date row the same on every run.
const QDateTime kNoon(QDate(2026, 3, 7), QTime(9, 5));

// The amounts must agree with each other: 14.00 + 15.00 + 24.00 = 53.00 for the items, and 45.33 +
// 7.67 = 53.00 for subtotal and tax. Prices therefore already include the tax, and the total adds
// nothing to them.
TEST(ReceiptPreviewTest, TheSampleSaleWithTheDefaults) {
    const ReceiptPreview p = ReceiptPreview::build(ReceiptSettings{}, buildPreviewOrder(kNoon));
    using K = ReceiptPreviewLine::Kind;
    std::vector<QString> items;
    // Item lines carry quantity and unit price in fields that texts() does not read, so the four
    // parts are joined here with a bar between them.
    for (const auto& line : p.lines)
        if (line.kind == K::item)
            items.push_back(line.text + "|" + line.quantity + "|" + line.price + "|" + line.value);
    EXPECT_EQ(items,
              (std::vector<QString>{"Bread|1|14.00|14.00", "Eggs|1|15.00|15.00", "Chips|1|24.00|24.00"}));
    EXPECT_EQ(texts(p, K::row),
              (std::vector<QString>{"Order: #PREVIEW-001", "Date: 2026-03-07  09:05", "Subtotal 45.33 DH",
                                    "TVA (20%) 7.67 DH", "Payment CASH"}));
    EXPECT_EQ(texts(p, K::total), (std::vector<QString>{"TOTAL 53.00 DH"}));
    EXPECT_EQ(texts(p, K::title), (std::vector<QString>{"Kortiva Shop"}));
    EXPECT_EQ(texts(p, K::footer), (std::vector<QString>{"Thank You!"}));
    EXPECT_EQ(p.formatLabel, "80 mm Thermal");
    EXPECT_EQ(p.paperWidth, 320);
    EXPECT_TRUE(p.thermal);
}

// Tries the four combinations of the two tax switches. They may change which rows are printed, but
// the amount to pay stays 53.00.
TEST(ReceiptPreviewTest, TheTotalIsWhatTheCustomerPaysWhateverTheTaxSwitches) {
    using K = ReceiptPreviewLine::Kind;
    for (const bool tax : {true, false}) {
        for (const bool breakdown : {true, false}) {
            ReceiptSettings s;
            s.taxEnabled = tax;
            s.showTaxBreakdown = breakdown;
            const ReceiptPreview p = ReceiptPreview::build(s, buildPreviewOrder(kNoon));
            SCOPED_TRACE(QString("tax %1 breakdown %2").arg(tax).arg(breakdown).toStdString());
            EXPECT_EQ(texts(p, K::total), (std::vector<QString>{"TOTAL 53.00 DH"}));
            const auto rows = texts(p, K::row);
            // Looks for the complete row text, so a row with another rate or amount would not
            // count as the tax row.
            const bool taxRow = std::find(rows.begin(), rows.end(), "TVA (20%) 7.67 DH") != rows.end();
            // The tax row needs both switches. With the tax on but the breakdown off, or the other
            // way round, it is left out.
            EXPECT_EQ(taxRow, tax && breakdown);
        }
    }
}

TEST(ReceiptPreviewTest, SwitchesAndFieldsShapeThePaper) {
    using K = ReceiptPreviewLine::Kind;
    ReceiptSettings s;
    s.taxRate = 7.8;
    s.taxLabel = "VAT";
    // Index 3 is the tax row, after order number, date and subtotal. The rate 7.8 is shown rounded
    // as 8%, while the amount stays 7.67: it comes with the sample order and is not worked out
    // again from the settings' rate.
    EXPECT_EQ(texts(ReceiptPreview::build(s, buildPreviewOrder(kNoon)), K::row)[3], "VAT (8%) 7.67 DH");

    // Empty contact lines leave no line; a tax id is written after "ICE: ".
    s = ReceiptSettings{};
    // Set on the settings directly, because the receipt form would turn an empty address or phone
    // into the default text.
    s.merchantAddress = "";
    s.merchantPhone = "";
    s.merchantWebsite = "www.shop.ma";
    s.merchantTaxId = "0012";
    EXPECT_EQ(texts(ReceiptPreview::build(s, buildPreviewOrder(kNoon)), K::centred),
              (std::vector<QString>{"www.shop.ma", "ICE: 0012"}));

    // Without order number and time the merchant's rule leads straight to the column heads.
    s = ReceiptSettings{};
    s.showOrderNumber = false;
    s.showDateTime = false;
    const ReceiptPreview bare = ReceiptPreview::build(s, buildPreviewOrder(kNoon));
    // One rule fewer than the five of the default receipt: the block with order number and date
    // takes its own closing rule with it.
    EXPECT_EQ(count(bare, K::rule), 4);
    const auto heads = std::find_if(bare.lines.begin(), bare.lines.end(),
                                    [](const auto& l) { return l.kind == K::columnHeads; });
    // Exactly one rule stands before the column heads. If the empty block still left its rule, the
    // line two places up would be a rule as well.
    EXPECT_EQ((heads - 1)->kind, K::rule);
    EXPECT_NE((heads - 2)->kind, K::rule);
    EXPECT_EQ(count(ReceiptPreview::build(ReceiptSettings{}, buildPreviewOrder(kNoon)), K::rule), 5);

    // The barcode placeholder is for sheets only.
    s = ReceiptSettings{};
    s.showBarcode = true;
    // The first entry spells out std::pair so that the element type can be deduced; the bare
    // braces after it take that type.
    for (const auto& [format, shown] : {std::pair{ReceiptFormat::mm80, false},
                                        {ReceiptFormat::mm58, false},
                                        {ReceiptFormat::a4, true},
                                        {ReceiptFormat::a5, true}}) {
        s.format = format;
        EXPECT_EQ(count(ReceiptPreview::build(s, buildPreviewOrder(kNoon)), K::barcode), shown ? 1 : 0);
    }
    s.format = ReceiptFormat::a5;
    // The barcode switch is still on here. It affects neither the width nor the label, which
    // follow from the format: 360 for A5 against 320 for the 80 mm default.
    const ReceiptPreview a5 = ReceiptPreview::build(s, buildPreviewOrder(kNoon));
    EXPECT_EQ(a5.paperWidth, 360);
    EXPECT_FALSE(a5.thermal);
    EXPECT_EQ(a5.formatLabel, "A5 Paper");
}

TEST(ReceiptPreviewTest, TheLogoShowsOnlyWhenSwitchedOnAndItsFileExists) {
    QTemporaryDir dir;
    const QString logo = dir.filePath("logo.png");
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte is no valid image, yet the path is accepted below. The preview depends on the file
    // being there, not on its being a readable picture.
    file.write("x");
    file.close();
    ReceiptSettings s;
    s.logoPath = logo;
    EXPECT_EQ(ReceiptPreview::build(s, buildPreviewOrder(kNoon)).logoPath, logo);
    // The file still exists, so the switch alone must hide the logo.
    s.showLogo = false;
    EXPECT_EQ(ReceiptPreview::build(s, buildPreviewOrder(kNoon)).logoPath, std::nullopt);
    // Switched on again so that the missing file is the one reason left for having no logo.
    s.showLogo = true;
    s.logoPath = dir.filePath("gone.png");
    EXPECT_EQ(ReceiptPreview::build(s, buildPreviewOrder(kNoon)).logoPath, std::nullopt);
}

// A whole quantity is written without decimals and a fractional one with three, so 2 gives "2" and
// 1.5 gives "1.500". Date and time are set apart by two spaces.
TEST(ReceiptPreviewTest, QuantitiesAndTimes) {
    EXPECT_EQ(previewQuantityText(1.5), "1.500");
    EXPECT_EQ(previewQuantityText(2), "2");
    EXPECT_EQ(previewQuantityText(0.125), "0.125");
    EXPECT_EQ(previewDateText(QDateTime(QDate(2026, 12, 31), QTime(23, 59))), "2026-12-31  23:59");
}

// ---- Printer profile editor ----

TEST(PrinterProfileFormTest, BuildsWithoutRefusingAnything) {
    PrinterProfileForm form;
    // Without an existing profile, build() makes a new id from the number passed in, so
    // 1700000000123 gives "profile_1700000000123". The untouched form still yields a profile, only
    // one that is not configured.
    const PrinterProfile fresh = form.build(std::nullopt, 1700000000123);
    EXPECT_EQ(fresh.id, "profile_1700000000123");
    EXPECT_EQ(fresh.label, "Unnamed");
    EXPECT_EQ(fresh.connectionMode, PrinterConnectionMode::installed);
    EXPECT_EQ(fresh.printerId, std::nullopt);
    EXPECT_FALSE(fresh.isConfigured());

    form.name = "  Kitchen ";
    form.mode = PrinterConnectionMode::networkDirect;
    form.ip = " 10.0.0.7 ";
    // Text that is not a number falls back to port 9100 instead of stopping the build.
    form.port = "abc";
    form.format = ReceiptFormat::mm58;
    const PrinterProfile net = form.build(std::nullopt, 1);
    EXPECT_EQ(net.label, "Kitchen");
    EXPECT_EQ(net.address, "10.0.0.7");
    EXPECT_EQ(net.port, 9100);
    EXPECT_EQ(net.format, ReceiptFormat::mm58);
    // A number is taken as it stands after trimming, even a negative one: build() checks that the
    // port can be read, not that it lies in the valid range.
    form.port = " -5 ";
    EXPECT_EQ(form.build(std::nullopt, 1).port, -5);
    // An empty address becomes no address at all. Code that reads the profile can test for absence
    // and need not also look for "".
    form.ip = "";
    EXPECT_EQ(form.build(std::nullopt, 1).address, std::nullopt);
}

TEST(PrinterProfileFormTest, EditingKeepsTheIdAndEachModeItsOwnField) {
    // A Bluetooth profile keeps its hardware address in the same address member that network modes
    // use, so from() has to pick the form field by mode.
    const PrinterProfile bluetooth{.id = "bt",
                                   .label = "Bar",
                                   .connectionMode = PrinterConnectionMode::bluetooth,
                                   .address = "00:11:22:33:44:55"};
    PrinterProfileForm form = PrinterProfileForm::from(bluetooth);
    EXPECT_EQ(form.btMac, "00:11:22:33:44:55");
    // The address went to btMac alone. Had it been copied to ip too, a switch to network mode
    // would offer a hardware address as an IP address.
    EXPECT_EQ(form.ip, "");
    EXPECT_EQ(form.port, "9100");
    // Switched to an installed printer without choosing one: no address, no printer, not configured.
    form.mode = PrinterConnectionMode::installed;
    // With an existing profile its id is kept, and the number 99 goes unused. The address left in
    // btMac is dropped too, because the installed mode does not use it.
    const PrinterProfile switched = form.build(bluetooth, 99);
    EXPECT_EQ(switched.id, "bt");
    EXPECT_EQ(switched.address, std::nullopt);
    EXPECT_EQ(switched.printerId, std::nullopt);
    EXPECT_FALSE(switched.isConfigured());

    // A stored printer that is not installed any more is kept when nothing is tapped.
    const PrinterProfile installed{.id = "receipt", .label = "Receipt Printer", .printerId = "OLD_QUEUE"};
    // The printer id passes through the form without being compared with the printers present, so
    // opening and saving a profile does not lose its printer.
    EXPECT_EQ(PrinterProfileForm::from(installed).build(installed, 1).printerId, "OLD_QUEUE");
    const PrinterProfile server{.id = "s",
                                .label = "S",
                                .connectionMode = PrinterConnectionMode::printServer,
                                .address = "//srv/p",
                                .port = 515};
    const PrinterProfileForm serverForm = PrinterProfileForm::from(server);
    EXPECT_EQ(serverForm.serverPath, "//srv/p");
    // The form shows the stored port, but build() leaves it out for a print server. A port of 515
    // is therefore gone after one save, even if nothing was edited.
    EXPECT_EQ(serverForm.port, "515");
    EXPECT_EQ(serverForm.build(server, 1).port, std::nullopt);
}

// ---- Scale profile editor ----

TEST(ScaleProfileFormTest, ANewScaleSavedWithoutChanges) {
    // The default mode is the embedded barcode, so the network and serial members must stay unset.
    // The barcode layout is compared through its JSON, the form in which differences in its fields
    // show.
    const ScaleProfile p = ScaleProfileForm{}.build(std::nullopt, 42);
    EXPECT_EQ(p.id, "scale_42");
    EXPECT_EQ(p.label, "Scale");
    EXPECT_EQ(p.connectionMode, ScaleConnectionMode::embeddedBarcode);
    EXPECT_EQ(p.barcodeConfig.toJson(), ScaleConfig{}.toJson());
    EXPECT_EQ(p.address, std::nullopt);
    EXPECT_EQ(p.port, std::nullopt);
    EXPECT_EQ(p.comPort, std::nullopt);
    EXPECT_EQ(p.baudRate, std::nullopt);
    EXPECT_EQ(p.protocol, ScaleProtocol::casAscii);
}

TEST(ScaleProfileFormTest, ModesKeepOnlyTheirOwnSettings) {
    ScaleProfile stored{.id = "deli",
                        .label = "Deli",
                        .connectionMode = ScaleConnectionMode::networkTcp,
                        .address = "10.0.0.5",
                        .port = 4001,
                        .productCategoryIds = {3, 4},
                        .protocol = ScaleProtocol::xmlGeneric};
    ScaleProfileForm form = ScaleProfileForm::from(stored);
    EXPECT_EQ(form.port, "4001");
    // The stored profile has no baud rate, so the field starts at 9600.
    EXPECT_EQ(form.baud, "9600");
    const ScaleProfile same = form.build(stored, 1);
    EXPECT_EQ(same.id, "deli");
    EXPECT_EQ(same.address, "10.0.0.5");
    // build() does not copy the category ids from the existing profile: {3, 4} comes back as an
    // empty list.
    EXPECT_TRUE(same.productCategoryIds.empty());

    form.port = "x";
    form.ip = " ";
    EXPECT_EQ(form.build(stored, 1).port, 8000);
    EXPECT_EQ(form.build(stored, 1).address, std::nullopt);

    form.mode = ScaleConnectionMode::embeddedBarcode;
    const ScaleProfile embedded = form.build(stored, 1);
    EXPECT_EQ(embedded.address, std::nullopt);
    EXPECT_EQ(embedded.port, std::nullopt);
    // The protocol is kept in each mode tried here, unlike address and port, so the choice of
    // xmlGeneric outlives a change to barcode mode.
    EXPECT_EQ(embedded.protocol, ScaleProtocol::xmlGeneric);

    form.mode = ScaleConnectionMode::serialCom;
    form.comPort = " COM3 ";
    form.baud = "19200";
    const ScaleProfile serial = form.build(stored, 1);
    EXPECT_EQ(serial.comPort, "COM3");
    EXPECT_EQ(serial.baudRate, 19200);

    form.prefix = "  ";
    form.length = "12";
    form.decimals = "two";
    form.valueType = ScaleValueType::price;
    // The barcode layout is built although the form is still in serial mode. A blank prefix
    // becomes "21" and the unreadable "two" becomes 3 decimals, while the readable length 12 is
    // taken.
    const ScaleConfig c = form.build(stored, 1).barcodeConfig;
    EXPECT_EQ(c.prefix, "21");
    EXPECT_EQ(c.length, 12);
    EXPECT_EQ(c.decimals, 3);
    EXPECT_EQ(c.valueType, ScaleValueType::price);
}

TEST(ScaleProfileFormTest, TheExampleLineFollowsTheLayout) {
    struct Case {
        // Text as typed into the form, so that blank, unreadable and negative entries can be tried
        // as well.
        QString prefix, codeLength, valueLength, decimals;
        ScaleValueType type;
        QString expected;
    };
    const Case cases[] = {
        {"21", "5", "5", "3", ScaleValueType::weight,
         "Example: 210000001000  \u2192  PLU: 00000  |  weight: 1.000 kg"},
        {"21", "5", "5", "0", ScaleValueType::weight,
         "Example: 210000000001  \u2192  PLU: 00000  |  weight: 1 kg"},
        {"21", "5", "5", "2", ScaleValueType::weight,
         "Example: 210000000100  \u2192  PLU: 00000  |  weight: 1.00 kg"},
        {"21", "5", "3", "3", ScaleValueType::weight,
         "Example: 21000001000  \u2192  PLU: 00000  |  weight: 1.000 kg"},
        {" ", "4", "5", "2", ScaleValueType::price,
         "Example: 21000000100  \u2192  PLU: 0000  |  price: 1.00 currency"},
        {"28", "x", "y", "z", ScaleValueType::weight,
         "Example: 280000001000  \u2192  PLU: 00000  |  weight: 1.000 kg"},
        {"21", "1", "1", "-4", ScaleValueType::weight, "Example: 2101  \u2192  PLU: 0  |  weight: 1 kg"},
    };
    // The example encodes one unit: prefix, a code of zeros, then 1 shifted by the decimals and
    // padded. With "21", 5, 5, 3 this is 21 + 00000 + 01000. With a value length of 3 the 1000 is
    // not cut, and -4 decimals count as 0. Unreadable lengths fall back to 5 and 5, with 3
    // decimals.
    for (const Case& c : cases) {
        ScaleProfileForm form;
        form.prefix = c.prefix;
        form.codeLength = c.codeLength;
        form.valueLength = c.valueLength;
        form.decimals = c.decimals;
        form.valueType = c.type;
        EXPECT_EQ(form.barcodeExample(), c.expected);
    }
    // Lengths far beyond a barcode stay a line.
    ScaleProfileForm huge;
    // Without a cap, a code length of two billion would ask for a string of that many zeros, and
    // 900 decimals would do the same to the value.
    huge.codeLength = "2000000000";
    huge.decimals = "900";
    EXPECT_LT(huge.barcodeExample().size(), 200);
}

// ---- PLU list ----

std::vector<std::int64_t> plus(const std::vector<ScalePluEntry>& entries) {
    // Reduces entries to their numbers in the order shown, which is enough to check both the
    // search and the sort.
    std::vector<std::int64_t> out;
    for (const auto& e : entries) out.push_back(e.plu);
    return out;
}

TEST(PluListFilterTest, SearchesNamesAndNumbersAndSortsByTheChosenColumn) {
    PluListFilter filter({{1205, "Olives", 30, "kg"},
                          {12, "Tomatoes", 12.5, "kg"},
                          {7, "cheese 12 months", 90, ""},
                          {112, "Apples", 8, "kg"},
                          {3, "Bananas", 14, "kg"}});
    EXPECT_EQ(plus(filter.shown()), (std::vector<std::int64_t>{1205, 12, 7, 112, 3}))
        << "as read until changed";

    filter.setQuery("12");
    // 12, 112 and 1205 match by number, and 7 matches through its name, "cheese 12 months". Once a
    // query is set the rows are sorted, here by number and ascending, instead of standing as read.
    EXPECT_EQ(plus(filter.shown()), (std::vector<std::int64_t>{7, 12, 112, 1205}));
    // Letter case does not matter to the search, though it does to the name sort below.
    filter.setQuery("APPLES");
    EXPECT_EQ(plus(filter.shown()), (std::vector<std::int64_t>{112}));
    filter.setQuery("nothing");
    EXPECT_TRUE(filter.shown().empty());

    filter.setQuery("");
    filter.setSort(PluListFilter::SortKey::price);
    EXPECT_EQ(plus(filter.shown()), (std::vector<std::int64_t>{112, 12, 3, 1205, 7}));
    // Choosing the column already in use turns the order round; choosing another one, as below,
    // starts ascending again.
    filter.setSort(PluListFilter::SortKey::price);
    EXPECT_FALSE(filter.ascending());
    EXPECT_EQ(plus(filter.shown()), (std::vector<std::int64_t>{7, 1205, 3, 12, 112}));
    filter.setSort(PluListFilter::SortKey::name);
    EXPECT_TRUE(filter.ascending());
    // By character codes: capitals before small letters.
    EXPECT_EQ(plus(filter.shown()), (std::vector<std::int64_t>{112, 3, 1205, 12, 7}));
    // The search keeps the current order.
    filter.setQuery("a");
    // Olives and the cheese contain no "a" and drop out. The remaining three stay in name order,
    // although a new query was set.
    EXPECT_EQ(plus(filter.shown()), (std::vector<std::int64_t>{112, 3, 12}));
}

}  // namespace
