// Where a sale's receipt goes and in which form: the ESC/POS job on the rolls and A5, the text
// receipt when that job cannot be built or printed, and the A4 text on the document printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>

#include "fake_hardware_service.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "features/documents/domain/sale_receipt_print.h"
#include "features/documents/domain/text/document_texts.h"
#include "sale_examples.h"
#include "test_env.h"

using namespace kv;

namespace {

ReceiptSettings settingsFor(ReceiptFormat format) {
    ReceiptSettings settings;
    settings.merchantName = QStringLiteral("Atlas Market");
    settings.showLogo = false;
    settings.format = format;
    return settings;
}

Order withEuroInName() {
    Order order = test::smallSale();
    order.items[1].productName = QStringLiteral("Cheese 2 € off");
    return order;
}

const QString kReceiptQueue = QStringLiteral("Receipts");
const QString kOfficeQueue = QStringLiteral("Office");

struct Case {
    const char* name;
    ReceiptFormat format;
    bool receiptPrinter = true;  // whether a receipt printer is chosen (the fake fails the job without)
    bool documentPrinter = true;
    bool euroInName = false;
    std::optional<QString> jobFails;  // how printing the ESC/POS job fails
    // What is expected.
    SaleReceiptRoute route;
    ReceiptFormat jobLayout = ReceiptFormat::mm80;  // the ESC/POS layout of the job, when one is sent
    std::optional<std::optional<QString>> textPrinter = std::nullopt;  // the text's printer id, as passed
    int textWidth = 42;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SaleReceiptPrint : public ::testing::TestWithParam<Case> {};

TEST_P(SaleReceiptPrint, TakesTheFormForItsFormatAndPrinters) {
    const Case& c = GetParam();
    auto hardware = std::make_shared<test::FakeHardwareService>();
    if (c.receiptPrinter) hardware->preferredPrinter = kReceiptQueue;
    if (c.documentPrinter) hardware->documentPrinter = kOfficeQueue;
    hardware->escPosFails = c.jobFails;
    if (!c.receiptPrinter) hardware->escPosFails = QStringLiteral("No printer selected");
    const Order order = c.euroInName ? withEuroInName() : test::smallSale();
    const ReceiptSettings settings = settingsFor(c.format);

    const SaleReceiptRoute route = test::await(printSaleReceipt(hardware, order, settings, "en"));

    EXPECT_EQ(route, c.route);
    const bool jobBuilt = !c.euroInName && c.format != ReceiptFormat::a4;
    if (jobBuilt) {
        ASSERT_EQ(hardware->jobs.size(), 1u);
        EXPECT_EQ(hardware->jobs[0],
                  buildSaleReceiptEscPos(DocumentContext(settingsFor(c.jobLayout), "en"), order))
            << "the job is the receipt in its layout, sent as built";
    } else {
        EXPECT_TRUE(hardware->jobs.empty());
    }
    if (!c.textPrinter) {
        EXPECT_TRUE(hardware->texts.empty());
        return;
    }
    ASSERT_EQ(hardware->texts.size(), 1u);
    const auto& [text, printer] = hardware->texts[0];
    EXPECT_EQ(text, buildSaleReceiptText(DocumentContext(settings, "en"), order));
    qsizetype widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, line.size());
    EXPECT_EQ(widest, c.textWidth);
    EXPECT_EQ(printer, *c.textPrinter);
}

using R = ReceiptFormat;
using Route = SaleReceiptRoute;
const std::optional<QString> kPreferredOrDefault = std::nullopt;  // no printer id: the service chooses
const std::optional<QString> kDefault = QString();                // an empty id: the system default

INSTANTIATE_TEST_SUITE_P(
    Formats, SaleReceiptPrint,
    ::testing::Values(
        Case{.name = "Roll80", .format = R::mm80, .route = Route::escPos},
        Case{.name = "Roll58", .format = R::mm58, .route = Route::escPos, .jobLayout = R::mm58},
        Case{.name = "A5PrintsThe80mmJob", .format = R::a5, .route = Route::escPos, .jobLayout = R::mm80},
        Case{.name = "A4OnTheDocumentPrinter",
             .format = R::a4,
             .route = Route::text,
             .textPrinter = kOfficeQueue},
        Case{.name = "A4WithoutDocumentPrinterOnTheDefault",
             .format = R::a4,
             .documentPrinter = false,
             .route = Route::text,
             .textPrinter = kDefault},
        Case{.name = "NoReceiptPrinterTextInstead",
             .format = R::mm80,
             .receiptPrinter = false,
             .route = Route::textAfterEscPosFail,
             .textPrinter = kPreferredOrDefault},
        Case{.name = "FailedJobTextInstead58",
             .format = R::mm58,
             .jobFails = QStringLiteral("Failed to write to printer"),
             .route = Route::textAfterEscPosFail,
             .jobLayout = R::mm58,
             .textPrinter = kPreferredOrDefault,
             .textWidth = 32},
        Case{.name = "EuroInANameTextInstead",
             .format = R::mm80,
             .euroInName = true,
             .route = Route::textAfterEscPosFail,
             .textPrinter = kPreferredOrDefault},
        Case{.name = "EuroInANameOnA4StillText",
             .format = R::a4,
             .euroInName = true,
             .route = Route::text,
             .textPrinter = kOfficeQueue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaleReceiptPrintFailure, TheTextPrintsErrorIsTheOneThrown) {
    auto hardware = std::make_shared<test::FakeHardwareService>();
    hardware->escPosFails = QStringLiteral("No printer selected");
    hardware->printFails = QStringLiteral("Failed to print receipt");
    try {
        test::await(printSaleReceipt(hardware, test::smallSale(), settingsFor(R::mm80), "en"));
        FAIL() << "a text receipt that cannot be printed is an error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Failed to print receipt");
    }
    EXPECT_EQ(hardware->jobs.size(), 1u);
    EXPECT_EQ(hardware->texts.size(), 1u);
}

// A job that went out but was not printed may have put part of the receipt on paper: the receipt is
// not printed again as text, and the job's failure is what the print reports.
TEST(SaleReceiptPrintFailure, AJobThatMayHavePrintedIsNotPrintedAgainAsText) {
    for (const PrintProblem problem : {PrintProblem::interrupted, PrintProblem::unfinished}) {
        auto hardware = std::make_shared<test::FakeHardwareService>();
        hardware->preferredPrinter = kReceiptQueue;
        hardware->escPosFails = QStringLiteral("Not printed: the printer hung up");
        hardware->escPosProblem = problem;
        try {
            test::await(printSaleReceipt(hardware, test::smallSale(), settingsFor(R::mm80), "en"));
            ADD_FAILURE() << "reported as printed";
        } catch (const PrintFailure& e) {
            EXPECT_EQ(e.problem(), problem);
            EXPECT_EQ(e.message(), "Not printed: the printer hung up");
        }
        EXPECT_EQ(hardware->jobs.size(), 1u);
        EXPECT_TRUE(hardware->texts.empty());
    }
}

TEST(SaleReceiptPrintNumber, TheStoredLocalIdIsTheNumberPrinted) {
    // The order as stored: a reprint from the order history prints from the same record.
    auto hardware = std::make_shared<test::FakeHardwareService>();
    hardware->preferredPrinter = kReceiptQueue;
    Order stored = test::smallSale();
    stored.id = 4711;
    test::await(printSaleReceipt(hardware, stored, settingsFor(R::mm80), "en"));
    ASSERT_EQ(hardware->jobs.size(), 1u);
    EXPECT_TRUE(hardware->jobs[0].contains("4711"));
    EXPECT_FALSE(hardware->jobs[0].contains(stored.uuid.toLatin1()));
}

}  // namespace
