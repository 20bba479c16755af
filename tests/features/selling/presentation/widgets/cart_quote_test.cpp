// The cart panel's "quote": the sale previewed and saved as a quote for its customer through the
// quote machine and the demo shop's back office on loopback, online, refused and offline.
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "../bloc/cart/scripted_cart_store.h"
#include "core/i18n/app_translations.h"
#include "core/ui/color_roles.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "features/database/pos_database.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/sales/presentation/bloc/quote_bloc.h"
#include "features/sales/presentation/quote_preview/quote_preview_dialog.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "sales_fixture.h"

using namespace kv;

namespace {

// The price includes the tax: 12 at a rate of 20 is 10 before tax and 2 of tax.
Product product(std::int64_t id, double price, double rate) {
    return Product{
        .id = id, .name = Json{{"en", "Olive oil"}}, .sku = "OIL-1", .price = price, .taxRate = rate};
}

class CartQuoteTest : public test::SalesFixture {
protected:
    std::shared_ptr<test::ScriptedCartStore> store = std::make_shared<test::ScriptedCartStore>();
    std::shared_ptr<CartBloc> cart = std::make_shared<CartBloc>(store);
    std::shared_ptr<QuoteBloc> bloc;
    std::shared_ptr<PosDatabase> db;
    std::shared_ptr<OrderRepository> orders;
    QWidget window;
    CartSidebar* panel = nullptr;

    void SetUp() override {
        // Must come first: the quote repository, home folder and clock used below belong to the
        // base fixture.
        SalesFixture::SetUp();
        bloc = std::make_shared<QuoteBloc>(quotes);
        db = std::make_shared<PosDatabase>(QDir(home.path()).filePath("pos.sqlite"));
        orders = std::make_shared<OrderRepositoryImpl>(db);
        // The cart and the quote machine are provided before the panel is built, since its
        // constructor receives neither.
        ui::ProviderScope::of(&window).provide(cart);
        ui::ProviderScope::of(&window).provide(bloc);
        panel =
            new CartSidebar(&window, CartPanelServices{.orders = [this] { return orders; }, .clock = clock});
        (new QVBoxLayout(&window))->addWidget(panel);
        window.resize(1000, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        bloc->close();
        cart->close();
    }

    // Passing no customer leaves the sale without one. The wait makes sure the line is in the cart
    // before a test clicks quote, as an empty cart is turned away.
    void fill(const Product& p, double quantity,
              std::optional<Customer> customer = Customer{.id = 3, .name = "Riad Yasmine"}) {
        cart->add(AddProduct{p, std::nullopt, quantity, std::nullopt});
        if (customer) cart->add(SelectCustomer{*customer});
        ASSERT_TRUE(test::spinUntil([&] { return !cart->state().items.empty(); }));
    }
    QuotePreviewDialog* preview() const {
        for (auto* d : window.findChildren<QuotePreviewDialog*>()) {
            if (!d->isFinished()) return d;
        }
        return nullptr;
    }
    // The notice on show comes first, then those waiting, so an index follows the order they were
    // raised in as long as the first is still showing.
    QStringList notices() {
        auto& queue = ui::NoticeQueue::of(&window);
        QStringList texts;
        if (queue.current()) texts << queue.current()->text;
        return texts + queue.waiting();
    }
    // Waits for the notice that ends with `text`; gives its ground.
    QColor noticeColor(const QString& text) {
        std::optional<QColor> ground;
        test::spinUntil([&] {
            const ui::Notice* current = ui::NoticeQueue::of(&window).current();
            // The text may stand anywhere in the notice, and only the notice now on show is looked
            // at, not those waiting behind it.
            if (current && current->text.contains(text)) ground = current->ground;
            return ground.has_value();
        });
        // If the notice never comes the colour is invalid and equals no real one, so the caller's
        // comparison fails instead of hanging.
        return ground.value_or(QColor());
    }
    void confirmQuote() {
        QTest::mouseClick(panel->quoteButton(), Qt::LeftButton);
        // A fatal check leaves this helper before the null preview is used, but the calling test
        // goes on.
        ASSERT_TRUE(preview());
        QTest::mouseClick(preview()->confirmButton(), Qt::LeftButton);
    }
};

TEST_F(CartQuoteTest, ASaleSavedAsAQuoteComesToTheCartsTotalAndEmptiesTheCart) {
    fill(product(201, 12, 20), 2);
    EXPECT_EQ(cart->state().total, 24);
    QTest::mouseClick(panel->quoteButton(), Qt::LeftButton);
    QuotePreviewDialog* dialog = preview();
    ASSERT_TRUE(dialog);
    // The row shows the price before tax, 12 / 1.2 = 10.00. Two of them make 20.00, and 20% adds
    // 4.00 to reach the cart's 24.
    EXPECT_EQ(dialog->rowTexts(0), QStringList({"Olive oil", "2.0", "10.00 DH", "20%", "20.00 DH"}));
    EXPECT_EQ(dialog->subtotalText(), "20.00 DH");
    EXPECT_EQ(dialog->taxText(), "4.00 DH");
    EXPECT_EQ(dialog->totalText(), "24.00 DH") << "the cart's total: no tax counted twice";
    // Reckoned from the fixture's clock, so the day the test runs on does not matter.
    EXPECT_EQ(dialog->validUntilText(), clock->now().addDays(30).toString("dd/MM/yyyy"));
    // Counted beforehand so that quotes the shop already holds do not affect the result. Once the
    // count has grown by one, the last in the collection is the new one.
    const std::size_t before = count("quotes");
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    EXPECT_EQ(noticeColor("created successfully!"), ui::color(ui::roles::tones::success.ink));
    ASSERT_TRUE(test::spinUntil([&] { return cart->state().items.empty(); }));
    ASSERT_EQ(count("quotes"), before + 1);
    const Json made = server.shop().collection("quotes").back();
    EXPECT_TRUE(
        notices().contains(QString("Quote %1 created successfully!")
                               .arg(QString::fromStdString(made["quote_number"].get<std::string>()))));
    EXPECT_EQ(made["customer_id"], 3);
    EXPECT_EQ(made["total"], 24.0);
    // The back office gets the price before tax with the rate beside it. Sending 12 here would
    // have the tax added a second time.
    EXPECT_EQ(made["items"][0]["unit_price"], 10.0);
    EXPECT_EQ(made["items"][0]["tax_rate"], 20.0);
    EXPECT_EQ(made["items"][0]["quantity"], 2.0);
}

TEST_F(CartQuoteTest, AFailedSaveKeepsTheCart) {
    fill(product(999'999, 12, 20), 1);  // a product the back office does not have
    confirmQuote();
    EXPECT_EQ(noticeColor("Failed to create quote: "), ui::color(ui::roles::tones::danger.ink));
    // Nothing is expected to happen, so there is no condition to wait for; this gives a late
    // emptying of the cart time to show.
    test::spin(100);
    ASSERT_EQ(cart->state().items.size(), 1u);
    EXPECT_EQ(cart->state().customer->id, 3);
}

TEST_F(CartQuoteTest, OfflineTheQuoteIsKeptTheCartEmptiedAndTheQuoteSentOnce) {
    fill(product(201, 12, 20), 1);
    const std::size_t before = count("quotes");
    // Cut off before confirming, so the save itself meets the lost connection and the quote is
    // queued.
    goOffline();
    confirmQuote();
    EXPECT_EQ(noticeColor("Saved offline"), ui::color(ui::roles::queued));
    ASSERT_TRUE(test::spinUntil([&] { return cart->state().items.empty(); }));
    EXPECT_FALSE(notices().join("|").contains("created successfully"));

    comeBack();
    replay();
    // The second replay must find nothing left to send; a quote sent twice would raise the count
    // by two.
    replay();
    ASSERT_EQ(count("quotes"), before + 1);
    EXPECT_EQ(server.shop().collection("quotes").back()["total"], 12.0);
}

TEST_F(CartQuoteTest, NothingIsSentWithoutLinesACustomerTheBackOfficeKnowsOrAConfirmation) {
    QTest::mouseClick(panel->quoteButton(), Qt::LeftButton);
    EXPECT_EQ(notices().value(0), kv::tr("cart_empty"));

    fill(product(201, 12, 20), 1, std::nullopt);
    QTest::mouseClick(panel->quoteButton(), Qt::LeftButton);
    // The indexes grow because earlier notices are still on show or waiting: each refusal adds one
    // behind the last.
    EXPECT_EQ(notices().value(1), "Please select a customer first");
    EXPECT_FALSE(preview());

    // A negative id marks a customer made at the till. No server id is recorded for this one, so
    // the quote is refused before any preview opens.
    cart->add(SelectCustomer{Customer{.id = -2, .name = "Karim"}});
    test::spin(20);
    QTest::mouseClick(panel->quoteButton(), Qt::LeftButton);
    EXPECT_TRUE(notices().value(2).startsWith("Karim was added at the till"));
    EXPECT_FALSE(preview());

    cart->add(SelectCustomer{Customer{.id = 3, .name = "Riad Yasmine"}});
    test::spin(20);
    QTest::mouseClick(panel->quoteButton(), Qt::LeftButton);
    ASSERT_TRUE(preview());
    QTest::mouseClick(preview()->cancelButton(), Qt::LeftButton);
    // Leaves time for a request sent by mistake to reach the server before its list is checked.
    test::spin(50);
    EXPECT_EQ(cart->state().items.size(), 1u);
    EXPECT_TRUE(server.requestsTo("POST", "/api/v1/quotes").empty());
}

// A customer made at this till, chosen before a sync gave them the back office's id: the cart still
// holds them by the till's id, yet the quote goes to the back office under its id, without picking
// them again, and the cart follows them to it.
TEST_F(CartQuoteTest, ATillCustomerWhomASyncGaveTheServersIdIsQuotedWithoutPickingThemAgain) {
    const Customer made =
        CustomerRepositoryImpl(db).createCustomer(Customer{.name = "Riad Zitoun", .phone = "0524438803"});
    ASSERT_LT(made.id, 0);
    fill(product(201, 12, 20), 1, made);
    // Uses the id of a customer the shop already holds, so the back office accepts the quote made
    // out to it.
    const std::int64_t serverId = server.shop().collection("customers").at(0)["id"].get<std::int64_t>();
    // Only the database learns of the new id; the cart still holds the customer under the negative
    // one.
    db->recordCustomerServerId(made.id, serverId);  // as the order push records the back office's answer

    const std::size_t before = count("quotes");
    QTest::mouseClick(panel->quoteButton(), Qt::LeftButton);
    ASSERT_TRUE(preview()) << notices().join('|').toStdString();
    // The cart takes over the server's id when the preview opens, before anything is confirmed.
    ASSERT_TRUE(test::spinUntil([&] { return cart->state().customer->id == serverId; }));
    QTest::mouseClick(preview()->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(noticeColor("created successfully!"), ui::color(ui::roles::tones::success.ink));
    ASSERT_EQ(count("quotes"), before + 1);
    EXPECT_EQ(server.shop().collection("quotes").back()["customer_id"], serverId);
}

}  // namespace
