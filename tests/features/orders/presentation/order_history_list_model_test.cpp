// The order history's list model: a page read on demand goes in below the cards shown (the list keeps
// its place), anything else resets the list; opening an order repaints its card and the one open
// before, nothing else; the cards' roles.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "features/orders/presentation/models/order_history_list_model.h"

using namespace kv;

namespace {

// The id also sets the total, so two rows built from the same id hold the same values. The case
// with unchanged rows depends on this, as does the comparison of whole rows with what the model
// holds.
HistoryRow row(std::int64_t id) {
    HistoryRow r;
    r.order.id = id;
    r.order.paymentMethod = QStringLiteral("cash");
    r.order.total = Money::fromDouble(static_cast<double>(id));
    return r;
}

std::vector<HistoryRow> rows(std::initializer_list<std::int64_t> ids) {
    std::vector<HistoryRow> out;
    for (const std::int64_t id : ids) out.push_back(row(id));
    return out;
}

// Reads the ids through rowCount() and data(), as a view would, so a role that answers wrongly
// shows up here even when the stored rows are right.
std::vector<std::int64_t> ids(const OrderHistoryListModel& model) {
    std::vector<std::int64_t> out;
    for (int i = 0; i < model.rowCount(); ++i)
        out.push_back(model.index(i).data(OrderHistoryListModel::OrderIdRole).toLongLong());
    return out;
}

TEST(OrderHistoryListModel, APageReadOnDemandGoesInBelowTheShownCardsAndAnythingElseResets) {
    struct Case {
        const char* what;
        std::vector<HistoryRow> before, after;
        int resets;
        // First and last row of each insertion, both inclusive: three rows growing to five give
        // {3, 4}.
        std::vector<std::pair<int, int>> inserted;
    };
    const Case cases[] = {
        {"the same rows", rows({5, 4, 3}), rows({5, 4, 3}), 0, {}},
        {"another page below", rows({5, 4, 3}), rows({5, 4, 3, 2, 1}), 0, {{3, 4}}},
        {"the first rows", {}, rows({5, 4}), 0, {{0, 1}}},
        {"fewer rows (a filter)", rows({5, 4, 3}), rows({5, 3}), 1, {}},
        {"a newer order on top (a refresh)", rows({5, 4}), rows({6, 5, 4}), 1, {}},
        {"a changed row (now synced)",
         rows({5, 4}),
         [] {
             auto r = rows({5, 4});
             // The ids stay 5, 4 and only the status differs, so a model that compared ids alone
             // would miss the change and fail this case.
             r[1].order.status = Order::kSynced;
             return r;
         }(),
         1,
         {}},
        {"nothing left", rows({5, 4}), {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderHistoryListModel model;
        // Filled before the spies are attached, so the signals of this first call are not counted.
        model.setRows(c.before);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        model.setRows(c.after);
        EXPECT_EQ(resets.size(), c.resets);
        std::vector<std::pair<int, int>> inserted;
        // rowsInserted carries the parent, then the first and last row, hence arguments 1 and 2.
        for (const auto& args : inserts) inserted.emplace_back(args.at(1).toInt(), args.at(2).toInt());
        EXPECT_EQ(inserted, c.inserted);
        std::vector<std::int64_t> expected;
        for (const HistoryRow& r : c.after) expected.push_back(r.order.id);
        EXPECT_EQ(ids(model), expected);
        EXPECT_EQ(model.rows(), c.after);
    }
}

TEST(OrderHistoryListModel, OpeningAnOrderRepaintsItsCardAndTheOneOpenBeforeOnly) {
    OrderHistoryListModel model;
    model.setRows(rows({9, 8, 7, 6}));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Flattens each dataChanged range into row numbers, in the order the signals came, then
    // empties the spy. Each call therefore reports only what changed since the call before, and a
    // step's result can be read just once.
    const auto changedRows = [&] {
        std::vector<int> out;
        for (const auto& args : changes) {
            const auto from = args.at(0).value<QModelIndex>(), to = args.at(1).value<QModelIndex>();
            for (int r = from.row(); r <= to.row(); ++r) out.push_back(r);
        }
        changes.clear();
        return out;
    };
    // Asks every row rather than just the new one, so a mark left behind on the card open before
    // would be caught.
    const auto selectedRows = [&] {
        std::vector<int> out;
        for (int i = 0; i < model.rowCount(); ++i)
            if (model.index(i).data(OrderHistoryListModel::SelectedRole).toBool()) out.push_back(i);
        return out;
    };

    model.setSelected(8);
    EXPECT_EQ(changedRows(), std::vector<int>{1});
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    // Ids 9, 8, 7, 6 sit in rows 0 to 3, so going from 8 to 6 touches rows 1 and 3. The vectors
    // are compared in order: the card being closed must be signalled first.
    model.setSelected(6);
    EXPECT_EQ(changedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(selectedRows(), std::vector<int>{3});
    model.setSelected(6);
    EXPECT_TRUE(changedRows().empty());
    model.setSelected(42);  // not shown (found by a search that was cleared): only the card open before
    EXPECT_EQ(changedRows(), std::vector<int>{3});
    EXPECT_TRUE(selectedRows().empty());
    // The selection being cleared is 42, which has no row, so there is nothing to repaint.
    model.setSelected(std::nullopt);
    EXPECT_TRUE(changedRows().empty());

    // A card shown again after a reset is marked when it is the one open.
    model.setSelected(7);
    // A list starting with another id is no extension of the old one, so it resets. Order 7 moves
    // from row 2 to row 0, and the mark must follow the id, not the row number.
    model.setRows(rows({7}));
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
}

TEST(OrderHistoryListModel, CardsReadTheirTextsFromTheRow) {
    HistoryRow r = row(12);
    r.order.reference = QStringLiteral("ORD-0012");
    r.order.customerName = QStringLiteral("Alice");
    // Five lines with three names given below leave 5 - 3 = 2 for the "+2 more" ending.
    r.order.lineCount = 5;
    r.order.refundOf = 3;
    r.firstNames = {QStringLiteral("Tea"), QStringLiteral("Milk"), QStringLiteral("Bread")};
    HistoryRow walkIn = row(13);
    // Present but empty, which must read like a missing reference: the number falls back to the
    // id, "#13".
    walkIn.order.reference = QString();
    OrderHistoryListModel model;
    model.setRows({r, walkIn});
    const QModelIndex first = model.index(0), second = model.index(1);
    EXPECT_EQ(first.data(OrderHistoryListModel::NumberRole).toString(), QStringLiteral("#ORD-0012"));
    EXPECT_EQ(second.data(OrderHistoryListModel::NumberRole).toString(), QStringLiteral("#13"));
    EXPECT_EQ(first.data(OrderHistoryListModel::CustomerNameRole).toString(), QStringLiteral("Alice"));
    // With no customer set, the role gives an invalid variant rather than an empty string, so a
    // delegate can tell that there is no name to draw.
    EXPECT_FALSE(second.data(OrderHistoryListModel::CustomerNameRole).isValid());
    EXPECT_EQ(first.data(OrderHistoryListModel::LinesTextRole).toString(),
              QString::fromUtf8("Tea · Milk · Bread  +2 more"));
    EXPECT_TRUE(first.data(OrderHistoryListModel::RefundOrderRole).toBool());
    EXPECT_FALSE(second.data(OrderHistoryListModel::RefundOrderRole).toBool());
    EXPECT_EQ(model.rowOf(13), 1);
    EXPECT_EQ(model.rowOf(99), -1);
}

}  // namespace
