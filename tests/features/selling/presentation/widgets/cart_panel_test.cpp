/*
 * Runs the cart panel in a shown window, over a real cart machine whose store is scripted, with a
 * cashier signed in and amounts in EUR. Tests send events to the cart or click the panel's
 * buttons, then compare the panel's texts, the cart's state and what the store was given. Most
 * read the outcome right after the event or click, so they count on it being handled before that
 * call returns; those about layout or drawing let the event loop run first. The locale hook
 * outlives a test, so tests that set it directly keep the earlier one to put back.
 */
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "../bloc/cart/scripted_cart_store.h"
#include "../selling_screen_services.h"
#include "core/config/app_settings.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/dialog.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "core/ui/text_field.h"
#include "drawn_texts.h"
#include "features/selling/presentation/dialogs/cart_item_edit_dialog.h"
#include "features/selling/presentation/dialogs/checkout_dialog.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "features/selling/presentation/widgets/replace_cart.h"
#include "features/selling/presentation/widgets/switch_user.h"
#include "sign_in_fakes.h"
#include "test_env.h"
#include "till_screens.h"

using namespace kv;

namespace {

// The tax rate is 0, so expected totals are plain price times quantity.
Product product(std::int64_t id, double price, std::optional<double> wholesale = {}, double minimum = 0,
                bool weighed = false) {
    return Product{
        .id = id,
        .name = Json{{"en", "Item " + std::to_string(id)}, {"fr", "Article " + std::to_string(id)}},
        .price = price,
        .minPrice = minimum,
        .wholesalePrice = wholesale,
        .taxRate = 0,
        .isWeighed = weighed};
}

class CartPanel : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the window, and the panel it owns, go before the
    // cart and store they work on.
    std::shared_ptr<test::ScriptedCartStore> store = std::make_shared<test::ScriptedCartStore>();
    std::shared_ptr<CartBloc> cart = std::make_shared<CartBloc>(store);
    std::shared_ptr<AppSettings> settings;
    test::SignInWindow w;
    CartSidebar* panel = nullptr;

    void SetUp() override {
        auto server = std::make_shared<test::FixedServerSettings>();
        server->settings = Json{{"currency", "EUR"}};
        settings = std::make_shared<AppSettings>(server, std::make_shared<test::FixedTerminal>(), QString());
        settings->load();
        // The panel's constructor is not given the cart, so the window must provide it before the
        // panel is made.
        ui::ProviderScope::of(&w.window).provide(cart);
        const User sara = test::makeUser(3, "Sara", "cashier", "1234");
        w.repo->users = {sara};
        // The signed-in user is what later puts cashier 3, Sara, in an order's payment details.
        w.bloc->add(LoginWithPin{sara, "1234"});
        panel = new CartSidebar(&w.window, CartPanelServices{.settings = settings});
        (new QVBoxLayout(&w.window))->addWidget(panel);
        w.window.show();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test clicks
        // in a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    }
    void TearDown() override { cart->close(); }

    void add(const Product& p, double quantity = 1) {
        cart->add(AddProduct{p, std::nullopt, quantity, std::nullopt});
    }
    // An index past the last row gives null. The row is looked up at each use, so a test holds no
    // pointer across a change to the cart.
    CartLineRow* row(int i) const { return panel->lineRows().value(i); }
    CheckoutDialog* checkout() const {
        for (auto* d : w.window.findChildren<CheckoutDialog*>()) {
            // A dialog that was answered can still be a child of the window, so finished ones are
            // passed over.
            if (!d->isFinished()) return d;
        }
        return nullptr;
    }
};

TEST_F(CartPanel, AnEmptyCartHasNothingToPayOrHold) {
    EXPECT_EQ(panel->countPillText(), "");
    EXPECT_EQ(panel->itemsCountText(), "");
    EXPECT_TRUE(panel->showsEmptyCart());
    EXPECT_FALSE(panel->payButton()->isEnabled());
    EXPECT_EQ(panel->customerText(), "Add Customer");
    // With no lines, a click on hold must neither start a save nor raise a notice.
    QTest::mouseClick(panel->holdButton(), Qt::LeftButton);
    EXPECT_EQ(store->savesStarted, 0);
    EXPECT_TRUE(test::notices(&w.window).isEmpty());

    add(product(1, 10));
    add(product(2, 5), 2);
    // Lines are counted, not units: one of the first product and two of the second make 2, not 3.
    EXPECT_EQ(panel->countPillText(), "2");
    EXPECT_EQ(panel->itemsCountText(), "2 items");
    EXPECT_FALSE(panel->showsEmptyCart());
    EXPECT_TRUE(panel->payButton()->isEnabled());
    EXPECT_EQ(panel->payButton()->text(), kv::tr("pay_now"));
    // 1 × 10 plus 2 × 5.
    EXPECT_EQ(panel->totalsTexts().last(), "TOTAL: 20.00 EUR");
    EXPECT_EQ(row(1)->lineTotalText(), "10.00 EUR");
}

TEST_F(CartPanel, TheLineCountTakesTheLanguagesPluralForm) {
    struct Language {
        // The lambda reads code each time it is called, so assigning the field switches the
        // language from the next read on. It holds this object's address, which is why the object
        // stays in place for the whole test; its destructor puts the earlier hook back.
        LocaleHook saved = std::exchange(localeHook(), [this] { return std::optional<QString>(code); });
        QString code = "fr";
        ~Language() { localeHook() = std::move(saved); }
    } language;
    add(product(1, 10));
    EXPECT_EQ(panel->itemsCountText(), "1 article");
    add(product(2, 5));
    EXPECT_EQ(panel->itemsCountText(), "2 articles");
    language.code = "ar";
    add(product(3, 5));
    // Arabic has a plural form of its own for 3 to 10, so a third line tests a form that one and
    // two lines do not reach.
    EXPECT_EQ(panel->itemsCountText(), QString::fromUtf8("3 أصناف"));
}

// At the panel's narrowest, in every language, each action button writes its word whole inside it
// ("Mettre en attente" takes room from its short neighbour).
TEST_F(CartPanel, TheActionButtonsWriteTheirWordsWholeAtTheNarrowestPanel) {
    LocaleHook saved = localeHook();
    w.window.resize(1, 760);  // as narrow as the panel lets it be
    QCoreApplication::processEvents();
    // The layout holds the window at its least width despite the request for 1. Without this check
    // the words might be measured in a wider panel and pass for the wrong reason.
    ASSERT_EQ(panel->width(), panel->minimumWidth());
    for (const char* code : {"en", "fr", "ar"}) {
        SCOPED_TRACE(code);
        const QString language = QString::fromLatin1(code);
        localeHook() = [language] { return std::optional<QString>(language); };
        // Replacing the hook tells no widget about it. The event makes the panel take its texts
        // again, and processing events lets the new layout settle before it is measured.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(panel, &change);
        QCoreApplication::processEvents();
        for (QAbstractButton* button :
             {panel->holdButton(), panel->ticketsButton(), panel->clearButton(), panel->quoteButton()}) {
            const std::vector<test::DrawnText> drawn = test::DrawnTexts::of(*button);
            // The drawn text must equal the button's full text, so a word shortened with an
            // ellipsis is not found.
            const auto word = std::find_if(drawn.begin(), drawn.end(), [&](const test::DrawnText& t) {
                return t.text == button->text();
            });
            ASSERT_NE(word, drawn.end()) << button->text().toStdString() << " is not written whole";
            // Four pixels are kept free at the left and right: in a button 100 wide the word must
            // lie between 4 and 96. The height has no such margin.
            EXPECT_TRUE(QRectF(button->rect()).adjusted(4, 0, -4, 0).contains(word->box))
                << button->text().toStdString() << " runs out of its button";
        }
    }
    localeHook() = saved;
}

// Switching user with lines in the cart asks first; at a small and a common till size, in every
// language, each of its answers writes its word whole inside its button, and each button shows whole.
TEST_F(CartPanel, TheSwitchUserQuestionWritesEachAnswerWhole) {
    test::InterfaceLanguage language;
    add(product(1, 10));
    for (const test::TillScreen& c : test::tillScreens()) {
        SCOPED_TRACE(c.name());
        language.set(c.language);
        QWidget screen;
        ASSERT_TRUE(test::showAt(screen, c.size));
        ui::Dialog* question = switchUserAfterAsking(&screen, cart, [] {});
        ASSERT_NE(question, nullptr);
        QCoreApplication::processEvents();
        for (const char* name : {"cancelButton", "discardButton", "holdButton"}) {
            auto* button = question->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            // The visible region leaves out whatever a parent clips, so its bounds equal the
            // button's own only when no edge is cut off.
            EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name << " is cut";
            const std::vector<test::DrawnText> drawn = test::DrawnTexts::of(*button);
            const auto word = std::find_if(drawn.begin(), drawn.end(), [&](const test::DrawnText& t) {
                return t.text == button->text();
            });
            ASSERT_NE(word, drawn.end()) << button->text().toStdString() << " is not written whole";
            EXPECT_TRUE(QRectF(button->rect()).contains(word->box))
                << button->text().toStdString() << " runs out of its button";
        }
        // Turning the question down leaves the line in the cart, and the next round needs that
        // line to be asked again.
        question->reject();
    }
}

TEST_F(CartPanel, ThePriceToggleMovesBetweenRetailAndWholesale) {
    add(product(1, 10), 1);
    EXPECT_EQ(row(0)->badgeText(), "") << "no wholesale price: no badge";
    EXPECT_FALSE(row(0)->toggleButton()->isEnabled());
    cart->add(ClearCart{});

    add(product(1, 10, 8), 3);
    EXPECT_EQ(row(0)->badgeText(), "RET");
    QTest::mouseClick(row(0)->toggleButton(), Qt::LeftButton);
    // The toggle changes the price alone; the quantity of 3 has to survive it.
    EXPECT_EQ(cart->state().items[0].price, 8);
    EXPECT_EQ(cart->state().items[0].quantity, 3);
    EXPECT_EQ(row(0)->badgeText(), "WS");
    QTest::mouseClick(row(0)->toggleButton(), Qt::LeftButton);
    EXPECT_EQ(cart->state().items[0].price, 10);
    cart->add(ClearCart{});

    // Wholesale 8 lies below the minimum price 9, so the first click gives 9. As that is not the
    // wholesale price the badge stays at RET, and a second click ends at 9 again, not back at 10.
    add(product(1, 10, 8, 9));
    QTest::mouseClick(row(0)->toggleButton(), Qt::LeftButton);
    EXPECT_EQ(cart->state().items[0].price, 9);
    EXPECT_EQ(row(0)->badgeText(), "RET");
    QTest::mouseClick(row(0)->toggleButton(), Qt::LeftButton);
    EXPECT_EQ(cart->state().items[0].price, 9);
}

// The line just added is in view, however long the cart; one that grows again comes back into view.
TEST_F(CartPanel, TheNewestLineScrollsIntoView) {
    w.window.resize(420, 640);
    const auto inView = [&](int i) {
        test::spin(20);  // the list laid out and scrolled
        QWidget* viewport = panel->linesArea()->viewport();
        // The row's corner is turned into viewport coordinates, and the whole row must fit inside:
        // one that is partly scrolled off counts as out of view.
        const QRect box(row(i)->mapTo(viewport, QPoint(0, 0)), row(i)->size());
        return viewport->rect().contains(box);
    };
    for (int id = 1; id <= 14; ++id) {
        add(product(id, id));
        EXPECT_TRUE(inView(id - 1)) << "line " << id;
    }
    // Proves that the list really scrolled. If all 14 lines fitted, the checks in the loop would
    // pass without any scrolling.
    EXPECT_FALSE(inView(0)) << "the cart is longer than its panel";
    add(product(1, 1));
    EXPECT_TRUE(inView(0)) << "the first line grew";
    EXPECT_EQ(row(0)->quantityText(), "2");
}

TEST_F(CartPanel, SteppersMoveByTheProductsStep) {
    // A weighed product steps by 0.001, so 0.25 becomes 0.251.
    add(product(1, 8.99, {}, 0, true), 0.25);
    QTest::mouseClick(row(0)->plusButton(), Qt::LeftButton);
    EXPECT_EQ(row(0)->quantityText(), "0.251");
    cart->add(ClearCart{});
    add(product(1, 8.99, {}, 0, true), 0.001);
    // One step down from 0.001 reaches zero, which removes the line instead of keeping it at 0.
    QTest::mouseClick(row(0)->minusButton(), Qt::LeftButton);
    EXPECT_TRUE(cart->state().items.empty());
    add(product(2, 3));
    QTest::mouseClick(row(0)->plusButton(), Qt::LeftButton);
    EXPECT_EQ(cart->state().items[0].quantity, 2);
    // A product sold by the piece steps by 1: from 2 the first click leaves 1, and the second
    // removes the line.
    QTest::mouseClick(row(0)->minusButton(), Qt::LeftButton);
    QTest::mouseClick(row(0)->minusButton(), Qt::LeftButton);
    EXPECT_TRUE(cart->state().items.empty());
}

TEST_F(CartPanel, ARefundShowsMagnitudesAndRefundsFewerAtMost) {
    // A refund holds its quantities as negatives: two sold at 10 become -2 and a total of -20. The
    // row shows the quantity without its sign but keeps the sign on the amount.
    cart->add(LoadOrderForRefund{
        Order{.id = 8,
              .total = 20,
              .items = {OrderItem{.productId = 1, .productName = "Tea", .quantity = 2, .price = 10}}}});
    EXPECT_EQ(row(0)->quantityText(), "2");
    EXPECT_EQ(row(0)->lineTotalText(), "-20.00 EUR");
    EXPECT_EQ(panel->totalsTexts().last(), "REFUND: -20.00 EUR");
    EXPECT_EQ(panel->payButton()->text(), kv::tr("process_refund"));
    // The refund starts at the full quantity sold, so plus is disabled and the line cannot be
    // edited.
    EXPECT_FALSE(row(0)->plusButton()->isEnabled());
    EXPECT_FALSE(row(0)->editButton()->isEnabled());
    // Minus lowers the size of the refund, moving the stored quantity towards zero: -2 becomes -1
    // and the total -10.
    QTest::mouseClick(row(0)->minusButton(), Qt::LeftButton);
    EXPECT_EQ(cart->state().items[0].quantity, -1);
    EXPECT_EQ(cart->state().total, -10);
}

TEST_F(CartPanel, AnEditShowsTheOriginalTotalAndTheDifference) {
    cart->add(LoadOrderForEdit{
        Order{.id = 42,
              .total = 50,
              .items = {OrderItem{.productId = 1, .productName = "Tea", .quantity = 1, .price = 50}}}});
    // The quantity is left out and so stays 1; the price falls from 50 to 38, which makes the
    // difference 38 - 50 = -12.
    cart->add(UpdateItem{cart->state().items[0], std::nullopt, 38});
    const QStringList totals = panel->totalsTexts();
    // Fatal, because the lines below read by index.
    ASSERT_EQ(totals.size(), 5);
    EXPECT_EQ(totals[2], kv::tr("summary_original") + ": 50.00 EUR");
    EXPECT_EQ(totals[3], kv::tr("summary_difference") + ": -12.00 EUR");
}

TEST_F(CartPanel, PayingAddsTheModeCustomerAndCashierToTheCheckoutsDetails) {
    cart->add(LoadOrderForEdit{
        Order{.id = 42,
              .total = 50,
              .items = {OrderItem{.productId = 1, .productName = "Tea", .quantity = 1, .price = 50}}}});
    // Raising the price to 65 on an order already paid at 50 leaves 15 to pay, and that is the
    // amount the checkout asks for, not the new total.
    cart->add(UpdateItem{cart->state().items[0], std::nullopt, 65});
    cart->add(SelectCustomer{Customer{.id = 7, .name = "Nadia", .balance = 0}});
    EXPECT_EQ(panel->customerText(), "Nadia");
    QTest::mouseClick(panel->payButton(), Qt::LeftButton);
    CheckoutDialog* d = checkout();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->form().amountDue(), 15);
    QTest::mouseClick(d->methodTile("card"), Qt::LeftButton);
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);

    ASSERT_EQ(store->saved.size(), 1u);
    const Order& order = store->saved[0].order;
    EXPECT_EQ(order.paymentMethod, "card");
    // Compared as text, so the order of the keys and the form of the numbers count too: 15.0 for
    // an amount, 42 for an id. The paid amount is the difference alone.
    EXPECT_EQ(order.paymentDetails->dump(),
              R"({"paid":15.0,"due":0.0,"original_order_id":42,"mode":"edit","customer_id":7,)"
              R"("cashier_id":3,"cashier":"Sara","cashier_role":"cashier"})");
    EXPECT_EQ(test::notices(&w.window).last(), "Order completed successfully!");
}

TEST_F(CartPanel, TheLineEditDialogUpdatesTheLine) {
    add(product(1, 12.5), 2);
    QTest::mouseClick(row(0)->editButton(), Qt::LeftButton);
    CartItemEditDialog* d = w.window.findChild<CartItemEditDialog*>();
    ASSERT_NE(d, nullptr);
    // Typing changes the fields only; the line takes both values when the update button is
    // clicked, giving 3 × 11 = 33.
    d->quantityField()->setText("3");
    d->priceField()->setText("11");
    QTest::mouseClick(d->updateButton(), Qt::LeftButton);
    EXPECT_EQ(cart->state().items[0].quantity, 3);
    EXPECT_EQ(cart->state().items[0].price, 11);
    EXPECT_EQ(panel->totalsTexts().last(), "TOTAL: 33.00 EUR");
}

TEST_F(CartPanel, HowACheckoutOrHoldEndedIsTold) {
    add(product(1, 10));
    QTest::mouseClick(panel->holdButton(), Qt::LeftButton);
    EXPECT_EQ(test::notices(&w.window).last(), "Order held successfully!");
    EXPECT_EQ(store->saved.size(), 1u);

    add(product(1, 10));
    store->saveError = "disk I/O error";
    // Sent straight to the cart without the dialog, because what is tested is how the panel
    // reports the outcome.
    cart->add(Checkout{"card", Json{{"paid", 10.0}, {"due", 0.0}}});
    EXPECT_EQ(test::notices(&w.window).last(), "Failed to create order. Nothing was saved: disk I/O error");
    EXPECT_EQ(panel->lineRows().size(), 1) << "the cart is kept to pay again";

    // The store now reports order 5 as refunded already, so loading it for a refund must end in a
    // notice.
    store->refunded = {5};
    cart->add(LoadOrderForRefund{Order{.id = 5, .total = 3}});
    EXPECT_EQ(test::notices(&w.window).last(), "This order has already been refunded.");
}

TEST_F(CartPanel, AnOrderFromTheHistoryReplacesACartWithLinesOnlyWhenAsked) {
    const Order past{.id = 8,
                     .total = 20,
                     .items = {OrderItem{.productId = 1, .productName = "Tea", .quantity = 2, .price = 10}}};
    // An empty cart is not asked about.
    loadOrderIntoCart(panel, cart, past, false);
    // The last argument chooses the mode: false loads the order for an edit, true for a refund.
    EXPECT_TRUE(cart->state().isEdit());

    cart->add(ClearCart{});
    add(product(5, 3));
    // Finds a button by its words among the questions still open. A question answered earlier may
    // still exist with the same words on its buttons, and a click there would do nothing.
    const auto answer = [&](const QString& text) -> QAbstractButton* {
        for (auto* question : w.window.findChildren<ui::Dialog*>()) {
            if (question->isFinished()) continue;
            for (auto* b : question->findChildren<QAbstractButton*>()) {
                if (b->text() == text) return b;
            }
        }
        return nullptr;
    };
    // The call returns while the question is still open, so the cart changes only once an answer
    // is clicked.
    loadOrderIntoCart(panel, cart, past, true);
    ASSERT_NE(answer(kv::tr("cancel")), nullptr);
    QTest::mouseClick(answer(kv::tr("cancel")), Qt::LeftButton);
    EXPECT_FALSE(cart->state().isRefund);
    EXPECT_EQ(cart->state().items.size(), 1u);

    loadOrderIntoCart(panel, cart, past, true);
    QTest::mouseClick(answer(kv::tr("replace")), Qt::LeftButton);
    EXPECT_TRUE(cart->state().isRefund);
    // The order's 2 pieces, now as a refund; the line of product 5 is gone.
    EXPECT_EQ(cart->state().items[0].quantity, -2);
}

}  // namespace
