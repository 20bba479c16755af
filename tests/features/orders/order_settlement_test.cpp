// Refunds and edits of stored sales, settled by the order store against what stands of the sale:
// what is paid back for a sale never exceeds what was paid for it, line by line and in money,
// however refunds and edits follow one another. The history's rows say how much of a sale was
// given back and whether an edit replaced it.
#include <QDateTime>

#include <gtest/gtest.h>

#include "../database/store_test_support.h"
#include "core/errors/exceptions.h"
#include "features/orders/data/order_history.h"
#include "features/orders/data/order_reads.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/orders/domain/order_standing.h"
#include "test_env.h"

using namespace kv;

namespace {

const QDateTime kSaleTime = QDateTime::fromSecsSinceEpoch(1'768'478'400);  // 2026-01-15 12:00 UTC

// A line of `quantity` × `price` of product `productId` (tax-free, to keep the sums plain).
OrderItem item(std::int64_t productId, double quantity, double price,
               std::optional<std::int64_t> variantId = std::nullopt) {
    return OrderItem{.productId = productId,
                     .variantId = variantId,
                     .productName = QStringLiteral("P%1").arg(productId),
                     .quantity = quantity,
                     .price = price};
}

Money linesTotal(const std::vector<OrderItem>& lines) {
    Money total;
    for (const auto& l : lines) total += Money::fromDouble(l.price).times(l.quantity);
    return total;
}

Order orderOf(const QString& uuid, std::vector<OrderItem> lines, std::optional<Json> details = std::nullopt,
              int status = Order::kPending) {
    const double total = linesTotal(lines).toDouble();
    return Order{.uuid = uuid,
                 .total = total,
                 .subtotal = total,
                 .status = status,
                 .createdAt = kSaleTime,
                 .items = std::move(lines),
                 .paymentDetails = std::move(details)};
}

// A refund of `original` giving back `lines` (negative quantities), paid back in cash.
Order refundOf(std::int64_t original, const QString& uuid, std::vector<OrderItem> lines) {
    const double back = -linesTotal(lines).toDouble();
    return orderOf(uuid, std::move(lines),
                   Json{{"paid", back}, {"due", 0}, {"original_order_id", original}, {"mode", "refund"}});
}

// An edit of `original` to `lines`, recording `paid` (negative: paid back) as its checkout does.
Order editOf(std::int64_t original, const QString& uuid, std::vector<OrderItem> lines, double paid) {
    return orderOf(uuid, std::move(lines),
                   Json{{"paid", paid}, {"due", 0}, {"original_order_id", original}, {"mode", "edit"}});
}

class SettlementTest : public test::StoreTest {
protected:
    OrderRepositoryImpl store{db};

    // Stores the order; gives the cashier's message when the store refuses it (and then checks
    // that nothing of it was written).
    std::optional<QString> refusalOf(const Order& order) {
        const auto orders = count("orders");
        const auto lines = count("order_items");
        try {
            store.createOrder(order, 0);
            return std::nullopt;
        } catch (const Exception& e) {
            EXPECT_EQ(count("orders"), orders);
            EXPECT_EQ(count("order_items"), lines);
            return e.message();
        }
    }
    std::int64_t stored(const Order& order) { return store.createOrder(order, 0); }
    Order read(std::int64_t id) { return *order_reads::orderById(db->connection(), id); }
    OrderStanding standing(std::int64_t id) { return store.standingOf(read(id)); }
    OrderSummary row(std::int64_t id) {
        for (const auto& r : order_reads::latestSummaries(db->connection(), 100))
            if (r.id == id) return r;
        ADD_FAILURE() << "no history row " << id;
        return {};
    }
};

// A sale of 20.50 refunded in full: no second refund, and no edit either, which would pay back from
// a sale that has nothing left (an edit removing a line recorded "paid" -10.25: 30.75 back in all).
TEST_F(SettlementTest, ASaleRefundedInFullIsNeitherRefundedNorEditedAgain) {
    const std::int64_t sale = stored(orderOf("sale", {item(1, 1, 10.25), item(2, 1, 10.25)}));
    ASSERT_EQ(refusalOf(refundOf(sale, "refund", {item(1, -1, 10.25), item(2, -1, 10.25)})), std::nullopt);

    EXPECT_EQ(refusalOf(editOf(sale, "edit", {item(1, 1, 10.25)}, -10.25)),
              "This order has been refunded in full: there is nothing left to edit.");
    EXPECT_EQ(refusalOf(refundOf(sale, "again", {item(1, -1, 10.25)})),
              "This order has already been refunded.");
    EXPECT_TRUE(standing(sale).whollyRefunded(read(sale)));
    EXPECT_TRUE(row(sale).refunded);
    EXPECT_FALSE(row(sale).partlyRefunded);
}

// Refunds go line by line: one line given back leaves the others refundable, and a line's quantity
// given back cannot be given back again; the sale reads partly refunded until every line went back.
TEST_F(SettlementTest, RefundsAreSettledLineByLine) {
    const std::int64_t sale =
        stored(orderOf("sale", {item(1, 2, 5), item(2, 1, 8), item(3, 0.75, 12), item(1, 1, 4.5)}));
    ASSERT_EQ(refusalOf(refundOf(sale, "one of product 1", {item(1, -1, 5)})), std::nullopt);
    EXPECT_EQ(standing(sale).returned, (std::vector<double>{1, 0, 0, 0}));
    EXPECT_EQ(standing(sale).refundedTotal, Money::fromCents(500));
    EXPECT_TRUE(row(sale).partlyRefunded);
    EXPECT_FALSE(row(sale).refunded);

    const struct {
        const char* name;
        std::vector<OrderItem> lines;
    } beyond[] = {
        {"two more of a line with one left", {item(1, -2, 5)}},
        {"a product the sale did not sell", {item(9, -1, 5)}},
        {"the product at another price", {item(2, -1, 7.99)}},
        {"the product under a variant it was not sold as", {item(2, -1, 8, 21)}},
        {"more weight than was sold", {item(3, -0.751, 12)}},
        {"a line that sells instead", {item(2, -1, 8), item(4, 1, 3)}},
    };
    for (const auto& c : beyond) {
        EXPECT_EQ(refusalOf(refundOf(sale, c.name, c.lines)),
                  "This refund gives back more than remains of the order.")
            << c.name;
    }

    // The rest, in two refunds: each line given back once, the weighed one in parts.
    ASSERT_EQ(refusalOf(refundOf(sale, "rest 1", {item(1, -1, 5), item(3, -0.5, 12)})), std::nullopt);
    EXPECT_TRUE(row(sale).partlyRefunded);
    ASSERT_EQ(refusalOf(refundOf(sale, "rest 2", {item(2, -1, 8), item(3, -0.25, 12), item(1, -1, 4.5)})),
              std::nullopt);
    EXPECT_EQ(standing(sale).returned, (std::vector<double>{2, 1, 0.75, 1}));
    EXPECT_EQ(standing(sale).refundedTotal, Money::fromDouble(10 + 8 + 9 + 4.5));
    EXPECT_TRUE(row(sale).refunded);
    EXPECT_FALSE(row(sale).partlyRefunded);
    EXPECT_EQ(refusalOf(refundOf(sale, "nothing left", {item(2, -1, 8)})),
              "This order has already been refunded.");
}

// An edit after a partial refund starts from what is left: it pays back at most what remains. Once
// stored, the edit replaces the sale: the sale is neither refunded nor edited again, the edit is.
TEST_F(SettlementTest, AnEditPaysBackAtMostWhatRemainsAndReplacesTheSale) {
    const std::int64_t sale = stored(orderOf("sale", {item(1, 1, 10.25), item(2, 1, 10.25)}));
    ASSERT_EQ(refusalOf(refundOf(sale, "refund", {item(2, -1, 10.25)})), std::nullopt);

    EXPECT_EQ(refusalOf(editOf(sale, "too much", {item(1, 1, 4.25)}, -16.00)),
              "This edit pays back more than remains of the order.");
    EXPECT_EQ(refusalOf(editOf(sale, "one cent too much", {item(1, 1, 4.25)}, -10.26)),
              "This edit pays back more than remains of the order.");
    const std::int64_t edit = stored(editOf(sale, "edit", {item(1, 1, 4.25)}, -6.00));

    EXPECT_EQ(standing(sale).editedBy, edit);
    EXPECT_TRUE(row(sale).edited);
    EXPECT_EQ(row(edit).editDifference, Money::fromCents(-600));
    const QString replaced = "This order was replaced by its edit: refund or edit the edited order.";
    EXPECT_EQ(refusalOf(refundOf(sale, "refund of the replaced sale", {item(1, -1, 10.25)})), replaced);
    EXPECT_EQ(refusalOf(editOf(sale, "second edit of the replaced sale", {}, -4.25)), replaced);

    // The edit is the sale now: it is refunded within its own lines, and edited in turn.
    EXPECT_EQ(refusalOf(refundOf(edit, "beyond the edit", {item(2, -1, 10.25)})),
              "This refund gives back more than remains of the order.");
    ASSERT_EQ(refusalOf(refundOf(edit, "refund of the edit", {item(1, -1, 4.25)})), std::nullopt);
    EXPECT_EQ(refusalOf(editOf(edit, "edit of a refunded edit", {item(1, 1, 1)}, -3.25)),
              "This order has been refunded in full: there is nothing left to edit.");
    // In all: 20.50 paid, 10.25 + 6.00 + 4.25 back.
}

// Only a completed sale is settled: a held ticket, a refund and an order this terminal does not hold
// are refused; a held ticket made from an edit is not settled until it is paid.
TEST_F(SettlementTest, OnlyAStoredCompletedSaleIsRefundedOrEdited) {
    const std::int64_t held = stored(orderOf("held", {item(1, 1, 5)}, std::nullopt, Order::kHeld));
    const std::int64_t sale = stored(orderOf("sale", {item(1, 2, 5)}));
    const std::int64_t refund = stored(refundOf(sale, "refund", {item(1, -1, 5)}));

    EXPECT_EQ(refusalOf(refundOf(held, "of held", {item(1, -1, 5)})), "A held ticket cannot be refunded.");
    EXPECT_EQ(refusalOf(editOf(held, "edit of held", {item(1, 2, 5)}, 5)), "A held ticket cannot be edited.");
    EXPECT_EQ(refusalOf(refundOf(refund, "of refund", {item(1, 1, 5)})), "A refund cannot be refunded.");
    EXPECT_EQ(refusalOf(editOf(refund, "edit of refund", {item(1, 1, 5)}, 10)), "A refund cannot be edited.");
    EXPECT_EQ(refusalOf(refundOf(999, "of unknown", {item(1, -1, 5)})),
              "The order this refers to is not stored on this terminal.");

    Order parked = editOf(sale, "held edit", {item(1, 5, 5)}, 0);
    parked.status = Order::kHeld;
    EXPECT_EQ(refusalOf(parked), std::nullopt);
    EXPECT_FALSE(standing(sale).editedBy);  // a held ticket replaces nothing
    // A refund that names no order (the server's, or an older program's) is stored as it is.
    Order loose = orderOf("loose refund", {item(7, -1, 3)}, Json{{"paid", 3}, {"mode", "refund"}});
    EXPECT_EQ(refusalOf(loose), std::nullopt);
}

// What the history's rows say of an edit: the edit's difference from what stood of the sale it
// replaced (its total less what the refunds before it gave back), the sale marked edited.
TEST_F(SettlementTest, TheHistoryRowsCountAnEditByItsDifference) {
    const std::int64_t sale = stored(orderOf("sale", {item(1, 2, 10), item(2, 1, 5)}));
    stored(refundOf(sale, "refund", {item(1, -1, 10)}));
    const std::int64_t up = stored(editOf(sale, "edit up", {item(1, 1, 10), item(2, 3, 5)}, 10));
    const std::int64_t down = stored(editOf(up, "edit down", {item(2, 1, 5)}, -20));

    EXPECT_EQ(row(sale).editDifference, std::nullopt);
    EXPECT_TRUE(row(sale).edited);
    EXPECT_TRUE(row(sale).partlyRefunded);
    EXPECT_EQ(row(up).editDifference, Money::fromCents(1000));  // 25.00 from the 15.00 left
    EXPECT_TRUE(row(up).edited);
    EXPECT_EQ(row(down).editDifference, Money::fromCents(-2000));
    EXPECT_FALSE(row(down).edited);

    // The same rows on the history's worker, and its pages.
    OrderHistory history(db);
    const auto rows = test::await(history.latest(10));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows, order_reads::latestSummaries(db->connection(), 10));
    const auto page = test::await(history.page({}));
    ASSERT_EQ(page.size(), 4u);
    for (std::size_t i = 0; i < page.size(); ++i) EXPECT_EQ(page[i].order, rows[i]);
    history.close();
}

}  // namespace
