// The receipt printed after each completed sale: what the listener prints from the cart machine's
// states, what it says, and what it leaves alone.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "../../features/documents/presentation/fake_hardware_service.h"
#include "../../features/selling/presentation/bloc/cart/scripted_cart_store.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/notice_queue.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "features/documents/domain/text/document_texts.h"
#include "features/documents/presentation/sale_print_listener.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/bloc/cart/completed_sales.h"
#include "platform/secure_store.h"
#include "test_env.h"

using namespace kv;

namespace {

// Sells through a real cart over a scripted store, then checks what SalePrintListener sent to a
// fake hardware service and which notices the window's queue holds. Switches on the fixture and
// the fake make the settings, the job or the text fail, or hold a print back. A test calls sell(),
// waits with printed() where a print is due to end, and then looks at jobs, texts and notices.
// When a job fails, the receipt is tried again as text, and the notice reports how that last try
// ended.
Product product(std::int64_t id, const char* name, double price) {
    return Product{.id = id, .name = Json{{"en", name}}, .price = price, .taxRate = 20};
}

class SalePrintListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.merchantName = QStringLiteral("Atlas Market");
        settings.showLogo = false;
        hardware->preferredPrinter = QStringLiteral("Receipts");
        hardware->documentPrinter = QStringLiteral("Office");
        window.resize(600, 400);
        window.show();
        // The lambdas capture the fixture and read its members when called, so settings and
        // switches changed after SetUp count for the next print.
        listener = new SalePrintListener(
            panel, completedSalesOf(cart),
            SalePrintServices{.hardware = [this] { return hardware; },
                              .loadSettings =
                                  [this] {
                                      ++loads;
                                      if (settingsFail) throw SecureStoreError("the store cannot be read");
                                      return settings;
                                  },
                              .language = [] { return QStringLiteral("en"); }});
    }
    void TearDown() override { cart->close(); }

    // A sale of two loaves paid in cash; gives the order as the store keeps it (with its local id).
    Order sell(const char* name = "Bread") {
        cart->add(AddProduct{product(1, name, 14), std::nullopt, 2, std::nullopt});
        Json details = Json::object();
        details["paid"] = 28.0;
        details["due"] = 0.0;
        cart->add(Checkout{"cash", details});
        EXPECT_EQ(cart->state().status, CartStatus::success);
        Order stored = store->saved.back().order;
        // The store numbers an order as it saves it and leaves nextId one ahead, so the order just
        // saved has nextId - 1: 101 for the first sale, with nextId then at 102. Without this id,
        // a receipt built from the returned copy would not match the printed one.
        stored.id = store->nextId - 1;
        return stored;
    }
    // True once no print is running, whether it succeeded or not, and at once if none was started.
    // With the listener deleted it can only time out and give false, so a test that deletes the
    // panel must wait on something else.
    bool printed() {
        return test::spinUntil([&] { return listener && listener->printsUnderWay() == 0; });
    }
    QStringList notices() {
        auto& queue = ui::NoticeQueue::of(&window);
        QStringList texts;
        if (queue.current()) texts << queue.current()->text;
        return texts + queue.waiting();
    }

    std::shared_ptr<test::ScriptedCartStore> store = std::make_shared<test::ScriptedCartStore>();
    std::shared_ptr<CartBloc> cart = std::make_shared<CartBloc>(store);
    std::shared_ptr<test::FakeHardwareService> hardware = std::make_shared<test::FakeHardwareService>();
    ReceiptSettings settings;
    bool settingsFail = false;
    int loads = 0;
    // Declared after the cart, the hardware and the settings, so it is destroyed before them and
    // takes the panel and the listener along while what they use still exists.
    QWidget window;
    QPointer<QWidget> panel = new QWidget(&window);
    QPointer<SalePrintListener> listener;
};

TEST_F(SalePrintListenerTest, ACompletedSalePrintsItsStoredOrderOnceAndSaysSo) {
    const Order stored = sell();
    ASSERT_TRUE(printed());

    // The first receipt is the one a reprint of the stored order gives: same bytes, same number.
    ASSERT_EQ(hardware->jobs.size(), 1u);
    EXPECT_EQ(hardware->jobs[0], buildSaleReceiptEscPos(DocumentContext(settings, "en"), stored));
    EXPECT_TRUE(hardware->jobs[0].contains("101"));
    EXPECT_TRUE(hardware->texts.empty());
    EXPECT_EQ(notices(), QStringList{"Receipt printed successfully"});
    EXPECT_EQ(ui::NoticeQueue::of(&window).current()->duration, std::chrono::seconds(4));

    // The states after it (the next sale's lines, clearing) print nothing more.
    cart->add(AddProduct{product(2, "Milk", 9), std::nullopt, 1, std::nullopt});
    cart->add(ClearCart{});
    ASSERT_TRUE(printed());
    EXPECT_EQ(hardware->jobs.size(), 1u);
    EXPECT_EQ(loads, 1);
}

TEST_F(SalePrintListenerTest, HoldsAndFailedCheckoutsPrintNothing) {
    cart->add(AddProduct{product(1, "Bread", 14), std::nullopt, 1, std::nullopt});
    // A hold ends in CartStatus::success just as a checkout does, so the status alone does not
    // mark a sale. A listener that went by it would print here.
    cart->add(HoldOrder{});
    ASSERT_EQ(cart->state().status, CartStatus::success);
    cart->add(AddProduct{product(1, "Bread", 14), std::nullopt, 1, std::nullopt});
    store->saveError = "disk full";
    cart->add(Checkout{"cash", Json{{"paid", 14.0}, {"due", 0.0}}});
    ASSERT_EQ(cart->state().status, CartStatus::failure);

    // No print is due, so there is no end to wait for; a short spin lets a wrong one surface. With
    // loads at zero, not even the settings were read.
    test::spin(50);
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(hardware->jobs.empty());
    EXPECT_TRUE(hardware->texts.empty());
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(SalePrintListenerTest, WhatEachEndSays) {
    struct Case {
        const char* name;
        bool settingsFail = false;
        std::optional<QString> jobFails;
        std::optional<QString> textFails;
        QString notice;
    };
    // An unset optional means that this way of printing works. When job and text both fail, the
    // notice carries the text's error, not the job's; a settings error comes without the
    // "Exception: " in front.
    const Case cases[] = {
        {.name = "the text replaced a failed job",
         .jobFails = QStringLiteral("No printer selected"),
         .notice = "Receipt printed successfully"},
        {.name = "the text failed after the job",
         .jobFails = QStringLiteral("Failed to write to printer"),
         .textFails = QStringLiteral("Failed to print receipt"),
         .notice = "Printing error: Exception: Failed to print receipt"},
        {.name = "the settings could not be read",
         .settingsFail = true,
         .notice = "Printing error: the store cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one window and one fake, so the queue is emptied and each switch is set
        // anew, also back to off, or one row's failure would carry into the next.
        ui::NoticeQueue::of(&window).clear();
        settingsFail = c.settingsFail;
        hardware->escPosFails = c.jobFails;
        hardware->printFails = c.textFails;
        sell();
        ASSERT_TRUE(printed());
        EXPECT_EQ(notices(), QStringList{c.notice});
    }
}

// A receipt that did not reach the printer says what happened and offers to print it again: the
// same order, with the settings read afresh; the notice of that print says how it went.
TEST_F(SalePrintListenerTest, AFailedReceiptOffersToPrintTheSameOrderAgain) {
    // Both ways have to fail: if the job alone did, the text would replace it and the notice would
    // report success, with nothing to print again.
    hardware->escPosFails = QStringLiteral("Failed to write to printer");
    hardware->printFails = QStringLiteral("Printer not accepting jobs");
    const Order stored = sell();
    ASSERT_TRUE(printed());
    auto& queue = ui::NoticeQueue::of(&window);
    EXPECT_EQ(notices(), QStringList{"Printing error: Exception: Printer not accepting jobs"});
    ASSERT_NE(queue.currentAction(), nullptr);
    EXPECT_EQ(queue.currentAction()->text(), kv::tr("print_again"));
    EXPECT_EQ(queue.current()->duration, std::chrono::seconds(10));

    // The cashier goes on selling; the printer is put right; the failed receipt is printed again.
    cart->add(AddProduct{product(2, "Milk", 9), std::nullopt, 1, std::nullopt});
    hardware->escPosFails.reset();
    hardware->printFails.reset();
    QTest::mouseClick(queue.currentAction(), Qt::LeftButton);
    ASSERT_TRUE(printed());
    // The fake records a job even when it makes it fail, so jobs[0] is the failed try and jobs[1]
    // the repeat. Their equal bytes show that the repeat used the order sold and not the cart,
    // which holds the milk by now.
    ASSERT_EQ(hardware->jobs.size(), 2u);
    EXPECT_EQ(hardware->jobs[1], buildSaleReceiptEscPos(DocumentContext(settings, "en"), stored));
    EXPECT_EQ(hardware->jobs[1], hardware->jobs[0]);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(notices(), QStringList{"Receipt printed successfully"});
    EXPECT_EQ(queue.currentAction(), nullptr);
    EXPECT_EQ(cart->state().items.size(), 1u) << "printing again never changes the cart";
}

// The offer belongs to the cashier who made the sale: signing out withdraws it.
TEST_F(SalePrintListenerTest, AnOfferToPrintAgainGoesWithThePanel) {
    hardware->escPosFails = QStringLiteral("Failed to write to printer");
    hardware->printFails = QStringLiteral("Printer not accepting jobs");
    sell();
    ASSERT_TRUE(printed());
    ASSERT_NE(ui::NoticeQueue::of(&window).currentAction(), nullptr);
    // The failure is already on show at this point, so it has to leave the screen together with
    // its button, not merely be kept from appearing.
    delete panel;
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_EQ(ui::NoticeQueue::of(&window).currentAction(), nullptr);
}

// A failure notice that waits behind others while the cashier changes the language shows in the
// language of the screen it appears on, its first line and its button alike, and follows a change
// made while it shows.
TEST_F(SalePrintListenerTest, AFailureNoticeSpeaksTheLanguageShownNotTheOneItWasPostedIn) {
    // Declared before restore and so destroyed after it: the hook set below refers to this
    // variable and is replaced before the variable goes.
    QString language = QStringLiteral("fr");
    // Puts the global hook back in its destructor, so an ASSERT that returns early does not leave
    // this test's language to later tests.
    struct Restore {
        LocaleHook kept = localeHook();
        ~Restore() { localeHook() = kept; }
    } restore;
    localeHook() = [&] { return std::optional(language); };
    auto& queue = ui::NoticeQueue::of(&window);
    auto* earlier = new QObject;
    queue.add({.text = QStringLiteral("An earlier notice"), .owner = earlier});
    hardware->escPosFails = QStringLiteral("Failed to write to printer");
    hardware->printFails = QStringLiteral("Printer not accepting jobs");
    sell();
    ASSERT_TRUE(printed());
    const QString error = QStringLiteral("Exception: Printer not accepting jobs");
    EXPECT_EQ(queue.waiting(), QStringList{AppTranslations::tr("printing_error_notice", "fr").arg(error)});

    const auto switchTo = [&](const char* code) {
        // Changed before the event goes out: sendEvent runs the handlers before it returns, and
        // they must already find the new language.
        language = QString::fromLatin1(code);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&window, &change);
    };
    switchTo("ar");
    delete earlier;  // the notice ahead goes; the failure shows
    const QString arabic = AppTranslations::tr("printing_error_notice", "ar").arg(error);
    // Guards the check that follows: if the Arabic lookup gave the English text, a notice that
    // stayed in English would pass it.
    EXPECT_NE(arabic, AppTranslations::tr("printing_error_notice", "en").arg(error));
    EXPECT_EQ(notices(), QStringList{arabic});
    ASSERT_NE(queue.currentAction(), nullptr);
    EXPECT_EQ(queue.currentAction()->text(), AppTranslations::tr("print_again", "ar"));

    // This time the notice is already on show, so its text and button have to change in place. The
    // printer's error is inserted unchanged in each language.
    switchTo("en");
    EXPECT_EQ(notices(), QStringList{"Printing error: " + error});
    EXPECT_EQ(queue.currentAction()->text(), "Print again");
}

TEST_F(SalePrintListenerTest, TheSettingsAreReadAfreshForEveryReceipt) {
    sell();
    ASSERT_TRUE(printed());
    settings.format = ReceiptFormat::a4;
    const Order second = sell();
    ASSERT_TRUE(printed());

    EXPECT_EQ(loads, 2);
    EXPECT_EQ(hardware->jobs.size(), 1u) << "an A4 receipt sends no job";
    ASSERT_EQ(hardware->texts.size(), 1u);
    EXPECT_EQ(hardware->texts[0].first, buildSaleReceiptText(DocumentContext(settings, "en"), second));
    // The text goes to the document printer named in SetUp, not to Receipts, the preferred one.
    EXPECT_EQ(hardware->texts[0].second, QStringLiteral("Office"));
}

TEST_F(SalePrintListenerTest, ASlowPrinterHoldsBackNeitherTheCartNorItsReceipt) {
    // Set before the sale, so that its print is still running when the next sale begins and the
    // count can be seen at 1.
    hardware->holdPrints = true;
    const Order sold = sell();
    // The cashier goes on with the next sale while the printer works.
    cart->add(AddProduct{product(2, "Milk", 9), std::nullopt, 3, std::nullopt});
    EXPECT_EQ(cart->state().items.size(), 1u);
    EXPECT_EQ(listener->printsUnderWay(), 1);

    hardware->holdPrints = false;
    ASSERT_TRUE(printed());
    ASSERT_EQ(hardware->jobs.size(), 1u);
    EXPECT_EQ(hardware->jobs[0], buildSaleReceiptEscPos(DocumentContext(settings, "en"), sold));
    EXPECT_EQ(cart->state().items.size(), 1u) << "printing never changes the cart";
}

TEST_F(SalePrintListenerTest, APanelGoneWhileThePrinterWorksEndsThePrintSilently) {
    hardware->holdPrints = true;
    sell();
    delete panel;  // sign-out: the selling screen goes, its listener with it
    ASSERT_TRUE(listener.isNull());
    // Set while the job is held. The failure still applies when the hold ends, which sends the
    // print on to its text try after the listener is gone.
    hardware->escPosFails = QStringLiteral("Failed to write to printer");
    hardware->holdPrints = false;
    // The listener can no longer be asked, so the wait is on the fake. The one text shows that the
    // print ran on to its second try, although nobody is left to report it.
    ASSERT_TRUE(test::spinUntil([&] { return hardware->texts.size() == 1; }));
    test::spin(50);
    EXPECT_TRUE(notices().isEmpty());
}

}  // namespace
