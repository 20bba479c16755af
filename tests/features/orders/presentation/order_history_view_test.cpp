// What the order history shows, from tables: the filters and the search over loaded rows, the
// figures, the card and detail texts, the payment breakdown and what is offered for an order.
#include <gtest/gtest.h>

#include "core/i18n/locale_hook.h"
#include "features/orders/presentation/logic/order_history_view.h"

using namespace kv;

namespace {

HistoryRow row(std::int64_t id, const char* method, int status, double total,
               std::optional<QString> customer = std::nullopt,
               std::optional<QString> reference = std::nullopt) {
    HistoryRow r;
    r.order.id = id;
    r.order.paymentMethod = QString::fromLatin1(method);
    r.order.status = status;
    r.order.total = Money::fromDouble(total);
    r.order.customerName = std::move(customer);
    r.order.reference = std::move(reference);
    return r;
}

std::vector<std::int64_t> ids(const std::vector<HistoryRow>& rows) {
    std::vector<std::int64_t> out;
    for (const auto& r : rows) out.push_back(r.order.id);
    return out;
}

const std::vector<HistoryRow> kLoaded = {
    row(1, "credit", Order::kSynced, 40, QStringLiteral("Alice Martin"), QStringLiteral("ORD-0001")),
    row(2, "CASH", Order::kPending, 12.5, QStringLiteral("Karim"), QStringLiteral("")),
    row(3, "card", Order::kSynced, 30, std::nullopt, QStringLiteral("ORD-0003")),
    row(4, "cash", Order::kHeld, 99, QStringLiteral("Alice Martin")),
    row(5, "cheque", Order::kPending, 7.25),
    row(6, "credit", Order::kPending, 15, QStringLiteral("Bob")),
};

TEST(OrderHistoryView, FiltersAndSearchKeepTheOrdersTheySayInTheirOrder) {
    struct Case {
        HistoryFilter filter;
        QString search;
        std::vector<std::int64_t> shown;
    };
    const Case cases[] = {
        {HistoryFilter::all, {}, {1, 2, 3, 4, 5, 6}},
        {HistoryFilter::cash, {}, {2, 4}},  // "CASH" counts as cash
        {HistoryFilter::card, {}, {3}},
        {HistoryFilter::credit, {}, {1, 6}},
        {HistoryFilter::synced, {}, {1, 3}},
        {HistoryFilter::pending, {}, {2, 4, 5, 6}},  // the held ticket is pending
        {HistoryFilter::credit, QStringLiteral("ali"), {1}},
        {HistoryFilter::all, QStringLiteral("ali"), {1, 4}},
        {HistoryFilter::all, QStringLiteral("#2"), {2}},  // an empty reference reads as the local id
        {HistoryFilter::all, QStringLiteral("ord-000"), {1, 3}},
        {HistoryFilter::all, QStringLiteral("che"), {5}},   // the payment method
        {HistoryFilter::all, QStringLiteral("7.25"), {5}},  // the amount
        {HistoryFilter::all, QStringLiteral("12,50"), {2}},
        {HistoryFilter::all, QStringLiteral("alice m"), {1, 4}},  // blanks are kept as typed
        {HistoryFilter::all, QStringLiteral(" alice"), {}},
        {HistoryFilter::card, QStringLiteral("zzz"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(filterHistory(kLoaded, c.filter, c.search)), c.shown)
            << static_cast<int>(c.filter) << " " << c.search.toStdString();
    }
}

TEST(OrderHistoryView, FiguresCountEveryLoadedOrderButTakeNoMoneyFromHeldTickets) {
    const HistoryFigures f = historyFigures(kLoaded);
    EXPECT_EQ(f.orders, 6);
    EXPECT_EQ(f.synced, 2);
    EXPECT_EQ(f.pending, 4);
    EXPECT_DOUBLE_EQ(f.revenue, 40 + 12.5 + 30 + 7.25 + 15);  // not the held 99
    EXPECT_DOUBLE_EQ(f.averageTicket, f.revenue / 5);
    EXPECT_EQ(historyFigures({}), HistoryFigures{});
    EXPECT_EQ(historyMoney(historyFigures({}).averageTicket), QStringLiteral("0.00 DH"));
}

TEST(OrderHistoryView, CardAndItemTexts) {
    EXPECT_EQ(historyNumber(kLoaded[1].order), QStringLiteral("#2"));
    EXPECT_EQ(historyNumber(kLoaded[0].order), QStringLiteral("#ORD-0001"));
    const std::vector<QString> three = {QStringLiteral("Tea"), QStringLiteral("Milk"),
                                        QStringLiteral("Bread")};
    EXPECT_EQ(cardLinesText(three, 5), QStringLiteral("Tea · Milk · Bread  +2 more"));
    EXPECT_EQ(cardLinesText(three, 3), QStringLiteral("Tea · Milk · Bread"));
    EXPECT_EQ(cardLinesText({QStringLiteral("Tea")}, 1), QStringLiteral("Tea"));
    EXPECT_EQ(itemCountText(1), QStringLiteral("1 item"));
    EXPECT_EQ(itemCountText(5), QStringLiteral("5 items"));
    EXPECT_EQ(itemCountText(0), QStringLiteral("0 items"));

    struct Case {
        double quantity, price;
        const char* text;
    };
    for (const Case& c : {Case{0.75, 12, "0.750 × 12.00 DH"}, Case{2, 5, "2 × 5.00 DH"},
                          Case{2.5, 10, "2.500 × 10.00 DH"}, Case{-1, 4.5, "-1 × 4.50 DH"}}) {
        EXPECT_EQ(itemQuantityText(OrderItem{.quantity = c.quantity, .price = c.price}),
                  QString::fromUtf8(c.text));
    }
    EXPECT_EQ(historyMoney(0.75 * 12), QStringLiteral("9.00 DH"));
    EXPECT_EQ(itemInitial(QString()), QStringLiteral("?"));
    EXPECT_EQ(itemInitial(QStringLiteral("bread")), QStringLiteral("B"));
}

// The payment badge and the date read in the shop's language: no English word in a French or Arabic
// history (the method is stored in English, in any case).
TEST(OrderHistoryView, ThePaymentMethodAndTheDateReadInTheShopsLanguage) {
    const LocaleHook kept = localeHook();
    struct Case {
        const char* language;
        const char* method;
        const char* text;
    };
    for (const Case& c :
         {Case{"en", "cash", "CASH"}, Case{"fr", "Cash", "ESPÈCES"}, Case{"fr", "card", "CARTE"},
          Case{"ar", "cash", "نقدًا"}, Case{"ar", "CARD", "بطاقة"}, Case{"ar", "credit", "آجل"},
          Case{"en", "credit", "CREDIT"}, Case{"ar", "voucher", "VOUCHER"}}) {
        localeHook() = [language = QString::fromLatin1(c.language)] { return std::optional(language); };
        EXPECT_EQ(paymentMethodText(QString::fromLatin1(c.method)), QString::fromUtf8(c.text))
            << c.language << " " << c.method;
        EXPECT_EQ(historyDateText(QDateTime(QDate(2026, 12, 16), QTime(23, 19))),
                  QStringLiteral("16/12/2026  23:19"))
            << c.language;
    }
    localeHook() = kept;
}

TEST(OrderHistoryView, PaymentBreakdownReadsNumbersOnly) {
    using Tone = BreakdownRow::Tone;
    struct Case {
        const char* details;
        std::vector<BreakdownRow> rows;
        double due;
        bool refund = false;
    };
    const Case cases[] = {
        {R"({"tendered": 100, "paid": 87.5, "due": 0})",
         {{"Paid", 87.5, Tone::good}, {"Tendered", 100, Tone::plain}},
         0},
        {R"({"paid": 20, "due": 12.5})", {{"Paid", 20, Tone::good}, {"Due", 12.5, Tone::bad}}, 12.5},
        {R"({"due": "12.5", "paid": null})", {}, 0},  // not numbers: absent
        {R"({"cashier": "Nadia"})", {}, 0},
        {R"([1, 2])", {}, 0},
        // A refund's due is what the shop gives back (on the customer's account), not a debt.
        {R"({"paid": 0, "due": 25, "mode": "refund"})",
         {{"Paid", 0, Tone::good}, {"Given back", 25, Tone::givenBack}},
         25,
         true},
    };
    for (const Case& c : cases) {
        const std::optional<Json> details = Json::parse(c.details);
        EXPECT_EQ(paymentBreakdown(details, c.refund), c.rows) << c.details;
        EXPECT_DOUBLE_EQ(amountDue(details), c.due) << c.details;
    }
    EXPECT_TRUE(paymentBreakdown(std::nullopt, false).empty());
    EXPECT_EQ(historyMoney(87.5), QStringLiteral("87.50 DH"));
}

TEST(OrderHistoryView, MoneyRoundsAsTheReceiptPrints) {
    // The doubles below are held a little under their half cent; the receipt rounds the figure as
    // written.
    const std::pair<double, const char*> cases[] = {{2.675, "2.68 DH"},
                                                    {1.005, "1.01 DH"},
                                                    {-2.675, "-2.68 DH"},
                                                    {-0.0, "0.00 DH"},
                                                    {1082.8, "1082.80 DH"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(historyMoney(amount), QString::fromUtf8(text)) << amount;
}

TEST(OrderHistoryView, EditAndRefundAreOfferedForCompletedSalesOnly) {
    OrderSummary sale = kLoaded[0].order;
    OrderSummary held = kLoaded[3].order;
    OrderSummary refund = sale;
    refund.refundOf = 1;
    refund.total = Money::fromDouble(-40);
    OrderSummary refunded = sale;
    refunded.refunded = true;
    OrderSummary partly = sale;
    partly.partlyRefunded = true;
    OrderSummary edited = partly;
    edited.edited = true;
    struct Case {
        const char* name;
        const OrderSummary& order;
        OrderOffers offers;
        bool actions;  // the panel shows Edit and Refund (enabled or not)
        QStringList badges;
    };
    const Case cases[] = {
        {"a sale", sale, {true, true}, true, {}},
        {"a held ticket", held, {false, false}, false, {"Held"}},
        {"a refund", refund, {false, false}, false, {"Refund"}},
        // Nothing left to give back: no refund, and no edit, which would pay back again.
        {"refunded in full", refunded, {false, false}, true, {"Refunded"}},
        {"partly refunded", partly, {true, true}, true, {"Partly refunded"}},
        // Replaced by its edit: the edit is refunded or edited now.
        {"replaced by an edit", edited, {false, false}, true, {"Partly refunded", "Edited"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offersFor(c.order), c.offers) << c.name;
        EXPECT_EQ(showsOrderActions(c.order), c.actions) << c.name;
        QStringList texts;
        for (const OrderBadge& b : orderBadges(c.order)) texts << b.text;
        EXPECT_EQ(texts, c.badges) << c.name;
    }
}

// An edit stores the whole new sale; what it added to the takings is its difference (negative when
// it paid money back), so the revenue counts a sale and its edit once, and a refund by what it gave
// back.
TEST(OrderHistoryView, TheRevenueCountsAnEditByItsDifference) {
    std::vector<HistoryRow> rows = {row(1, "cash", Order::kSynced, 20.5),
                                    row(2, "cash", Order::kPending, 10.25),
                                    row(3, "card", Order::kPending, -4.25)};
    rows[0].order.partlyRefunded = true;
    rows[0].order.edited = true;
    rows[1].order.editDifference = Money::fromDouble(-6);  // 20.50, less 4.25 given back, edited to 10.25
    rows[2].order.refundOf = 1;
    const HistoryFigures f = historyFigures(rows);
    EXPECT_DOUBLE_EQ(f.revenue, 10.25);  // what stands of the sale: its edit
    EXPECT_DOUBLE_EQ(f.averageTicket, f.revenue / 3);
}

}  // namespace

namespace {

Order tabOrder(std::int64_t id, int status, double total, std::optional<QString> reference = std::nullopt) {
    return Order{.id = id,
                 .uuid = QStringLiteral("uuid-%1").arg(id),
                 .reference = std::move(reference),
                 .total = total,
                 .status = status};
}

TEST(OrdersTabView, SearchFilterAndFiguresOverTheReadOrders) {
    const std::vector<Order> orders = {tabOrder(31, Order::kSynced, 20, QStringLiteral("ORD-0042")),
                                       tabOrder(32, Order::kPending, 5.5), tabOrder(33, Order::kHeld, 100),
                                       tabOrder(34, Order::kSynced, 10, QStringLiteral("ORD-0043"))};
    struct Case {
        OrdersTabFilter filter;
        QString search;
        std::vector<std::int64_t> shown;
    };
    const Case cases[] = {
        {OrdersTabFilter::all, {}, {31, 32, 33, 34}},
        {OrdersTabFilter::synced, {}, {31, 34}},
        {OrdersTabFilter::pending, {}, {32}},  // a held ticket is neither synced nor pending
        {OrdersTabFilter::all, QStringLiteral("ord-004"), {31, 34}},
        {OrdersTabFilter::all, QStringLiteral("uuid-33"), {33}},
        {OrdersTabFilter::all, QStringLiteral("32"), {32}},
        {OrdersTabFilter::pending, QStringLiteral("ord"), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> shown;
        for (const Order& o : ordersTabShown(orders, c.filter, c.search)) shown.push_back(*o.id);
        EXPECT_EQ(shown, c.shown) << c.search.toStdString();
    }
    // What each added to the takings, as read with them: order 34 is an edit that took 4.00 off.
    const std::unordered_map<std::int64_t, Money> takings = {
        {31, Money::fromCents(2000)}, {32, Money::fromCents(550)}, {34, Money::fromCents(-400)}};
    EXPECT_EQ(ordersTabFigures(orders, takings),
              (OrdersTabFigures{.orders = 4, .synced = 2, .pending = 1, .revenue = 21.5}));
    EXPECT_EQ(orderTabNumber(orders[1]), QStringLiteral("#32"));
    EXPECT_EQ(orderTabNumber(orders[0]), QStringLiteral("ORD-0042"));
    EXPECT_EQ(popupQuantity(2), QStringLiteral("x2"));
    EXPECT_EQ(popupQuantity(0.75), QStringLiteral("x0.75"));
}

}  // namespace
