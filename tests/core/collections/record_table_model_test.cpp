/*
 * Drives a typed table model and the filter proxy over it with small in-memory product lists.
 * Column descriptions turn a record into cell values by role, and the proxy then decides which
 * rows show, from a search text, named filters and a sort. Most tests build one table and read the
 * names left in the proxy, so what is checked is what a user would see. The later ones cover rows
 * that are replaced, shared or delivered over several turns of the event loop, by counting the
 * signals the model sends. Those need the event loop to run before the remaining rows arrive.
 */
#include <gtest/gtest.h>

#include "core/collections/record_table_model.h"
#include "test_env.h"

using namespace kv;

namespace {

// Rows are brace-initialised by position in these tests, so the order of the fields matters. A
// price of nullopt means no price, which is not the same as 0.
struct Product {
    qint64 id;
    QString name;
    QString sku;
    QString barcode;
    std::optional<double> price;
    QString status;
    QString pin;
};

// The columns of a small back-office table: a searched name and SKU, a price, a status, a PIN and
// the row's actions (delete only on inactive rows).
std::vector<Column<Product>> productColumns() {
    // The second part of an action decides row by row whether it is offered.
    auto del =
        Column<Product>::Action{{QStringLiteral("delete"), "delete", QStringLiteral("delete"), 0xFFEF4444},
                                [](const Product& p) { return p.status == QLatin1String("inactive"); }};
    // An empty condition puts no limit on the action, so it is offered on active, inactive and
    // draft rows alike.
    auto edit = Column<Product>::Action{{QStringLiteral("edit"), "edit", QStringLiteral("edit"), 0}, {}};
    // The order here fixes the column numbers that Col names. The trailing true on the SKU column
    // is what makes it searchable, while the PIN column is given a yes-or-no function and so has
    // no digits to show.
    return {
        columns::twoLine<Product>(
            QStringLiteral("col_product"), [](const Product& p) { return p.name; },
            [](const Product& p) { return p.barcode; }),
        columns::mono<Product>(
            QStringLiteral("col_sku"), [](const Product& p) { return p.sku; }, true),
        columns::money<Product>(
            QStringLiteral("col_price"), [](const Product& p) { return p.price; }, MoneyFormat::fixed("DH")),
        columns::badge<Product>(QStringLiteral("col_status"), [](const Product& p) { return p.status; }),
        columns::masked<Product>(QStringLiteral("col_pin"),
                                 [](const Product& p) { return !p.pin.isEmpty(); }),
        columns::actions<Product>(QStringLiteral("col_actions"), {edit, del}),
    };
}

// Column numbers in the order productColumns() returns them; a column added or moved there has to
// be moved here too.
enum Col { kName, kSku, kPrice, kStatus, kPin, kActions };

// The model is declared before the proxy, so the proxy is destroyed first and never outlives its
// source.
struct ShownTable {
    RecordTableModel<Product> model{productColumns()};
    RecordFilterProxy proxy;
    ShownTable(std::vector<Product> rows) {
        // The barcode rule is in place before the rows arrive, so no search text can be made from
        // them without it.
        model.setExtraSearchText([](const Product& p) { return p.barcode; });
        model.setRecords(std::move(rows));
        proxy.setSourceModel(&model);
    }
    // Reads through the proxy rather than the model, so the result reflects search, filters and
    // sort order together.
    QStringList shownNames() const {
        QStringList names;
        for (int r = 0; r < proxy.rowCount(); ++r) names << proxy.index(r, kName).data().toString();
        return names;
    }
};

// The rows are chosen to differ where the tests look: two names hold "oil" in different capitals,
// only row 0 has a PIN, only row 1 is inactive, and only row 3 lacks a price.
std::vector<Product> shop() {
    return {
        {1, "Olive Oil", "OIL-1", "6111000000017", 89.5, "active", "1234"},
        {2, "Green Tea", "TEA-GRN", "", 12.0, "inactive", ""},
        {3, "Oil lamp", "LMP-7", "", 100.0, "active", ""},
        {4, "Mint", "MNT-2", "6111000000099", std::nullopt, "draft", ""},
    };
}

TEST(RecordTableModelTest, CellsComeFromTheColumnsAsDeclared) {
    ShownTable t(shop());
    const auto& m = t.model;
    // The shape is asserted, not just expected, because the lookups below use fixed rows and
    // columns.
    ASSERT_EQ(m.rowCount(), 4);
    ASSERT_EQ(m.columnCount(), 6);
    EXPECT_EQ(m.index(0, kPrice).data().toString(), "89.50 DH") << "money through the terminal's format";
    EXPECT_EQ(m.index(0, kPrice).data(cellRole::sort).toDouble(), 89.5) << "sorted by the number";
    EXPECT_TRUE(m.index(3, kPrice).data(cellRole::empty).toBool()) << "no price shows a dash";
    EXPECT_EQ(m.index(0, kName).data(cellRole::secondary).toString(), "6111000000017");
    // The role's number may hold vertical flags as well, so the mask keeps only the horizontal
    // part for the comparison.
    EXPECT_EQ(
        Qt::Alignment(m.index(0, kPrice).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
        Qt::AlignTrailing);
    EXPECT_EQ(static_cast<CellKind>(m.index(0, kStatus).data(cellRole::kind).toInt()), CellKind::badge);

    // A PIN never reaches the model: only whether there is one.
    EXPECT_EQ(m.index(0, kPin).data().toString(), "••••");
    EXPECT_EQ(m.index(1, kPin).data().toString(), "—");
    // The shown text, the value, the sort key and the tooltip are separate roles, so the digits
    // could come out through one even if the others hide them.
    for (int role : {int(Qt::DisplayRole), int(cellRole::value), int(cellRole::sort), int(Qt::ToolTipRole)})
        EXPECT_NE(m.index(0, kPin).data(role).toString(), "1234") << role;

    // Actions: every row can be edited, only the inactive one deleted.
    auto keys = [&](int row) {
        // Actions arrive as a list of maps in the order the column was given them, hence edit
        // before delete on row 1.
        QStringList k;
        for (const QVariant& a : m.index(row, kActions).data(cellRole::actions).toList())
            k << a.toMap().value("key").toString();
        return k;
    };
    EXPECT_EQ(keys(0), QStringList({"edit"}));
    EXPECT_EQ(keys(1), QStringList({"edit", "delete"}));
}

// A two-line cell may show the record's picture (or the column's placeholder glyph when it has none)
// and a tag line only on the rows that have one.
TEST(RecordTableModelTest, ATwoLineCellCarriesItsPictureAndItsTagLine) {
    auto name = columns::twoLine<Product>(
        QStringLiteral("col_product"), [](const Product& p) { return p.name; },
        [](const Product& p) { return p.barcode; });
    // Returning nullopt means the record has no picture. Row 0 has a barcode and gets a location
    // ending in its SKU, OIL-1, while row 1 has none.
    name.picture = [](const Product& p) {
        return p.barcode.isEmpty() ? std::nullopt : std::optional(QStringLiteral("https://shop/") + p.sku);
    };
    name.pictureIcon = "shopping_bag";
    // Only row 3 is a draft, so it is the one row that gets the tag.
    name.tag = [](const Product& p) {
        return p.status == QLatin1String("draft") ? std::optional(RowTag{"scale", "Weighed", 0xFFF59E0B})
                                                  : std::nullopt;
    };
    RecordTableModel<Product> m(
        {name, columns::mono<Product>(QStringLiteral("col_sku"), [](const Product& p) { return p.sku; })});
    m.setRecords(shop());

    const QVariantMap withPicture = m.index(0, 0).data(cellRole::picture).toMap();
    EXPECT_EQ(withPicture.value("location").toString(), "https://shop/OIL-1");
    EXPECT_EQ(withPicture.value("icon").toString(), "shopping_bag");
    // A row without a picture still yields a map, because the placeholder icon has to reach
    // whoever draws the cell.
    const QVariantMap without = m.index(1, 0).data(cellRole::picture).toMap();
    EXPECT_FALSE(without.contains("location")) << "no location: the placeholder";
    EXPECT_EQ(without.value("icon").toString(), "shopping_bag");

    // Unlike the picture, a missing tag gives an invalid value and not a map with fewer entries.
    EXPECT_FALSE(m.index(0, 0).data(cellRole::tag).isValid());
    const QVariantMap tag = m.index(3, 0).data(cellRole::tag).toMap();
    EXPECT_EQ(tag.value("icon").toString(), "scale");
    EXPECT_EQ(tag.value("text").toString(), "Weighed");
    EXPECT_EQ(tag.value("color").value<quint32>(), 0xFFF59E0Bu);

    // Other columns carry neither.
    EXPECT_FALSE(m.index(0, 1).data(cellRole::picture).isValid());
    // Row 3 is used because its name cell does carry a tag, so the absence here comes from the
    // column and not from the row.
    EXPECT_FALSE(m.index(3, 1).data(cellRole::tag).isValid());
}

TEST(RecordTableModelTest, SearchLooksInTheChosenTextsLowerCasedAndNeverAcrossTwoOfThem) {
    ShownTable t(shop());
    struct Case {
        const char* search;
        QStringList names;
    };
    // Names are listed in source order, since nothing is sorted. For "oil " a trimmed search would
    // also match "Olive Oil", where nothing follows the word.
    const Case cases[] = {
        {"", {"Olive Oil", "Green Tea", "Oil lamp", "Mint"}},
        {"oil", {"Olive Oil", "Oil lamp"}},
        {"OIL", {"Olive Oil", "Oil lamp"}},  // typed in capitals: searched lower-cased
        {"tea-grn", {"Green Tea"}},          // by SKU
        {"0000099", {"Mint"}},               // by the barcode, which is no column
        {"oil ", {"Oil lamp"}},              // blanks are kept
        {"oiloil", {}},                      // the name's end and the SKU's start do not join
        {"active", {}},                      // the status column is not searched
        {"89.50", {}},                       // nor the price
    };
    // One table serves the whole list of cases, so each search text must fully replace the one
    // before it.
    for (const Case& c : cases) {
        t.proxy.setSearchText(QString::fromUtf8(c.search));
        EXPECT_EQ(t.shownNames(), c.names) << c.search;
    }
}

// Work off the window's thread may still make search texts after the table's tab has gone: the rule
// it was given holds what it needs, and reads as the model would.
TEST(RecordTableModelTest, ASearchTextRuleOutlivesItsModel) {
    // Both variables live outside the inner block: the model's own answer is taken while it
    // exists, and the rule is called only after the model is gone. A rule that kept a reference to
    // the model would then read freed memory.
    std::function<QString(const Product&)> rule;
    QString byModel;
    {
        ShownTable t(shop());
        rule = t.model.searchTextRule();
        byModel = t.model.searchTextOf(shop()[0]);
    }
    EXPECT_EQ(rule(shop()[0]), byModel);
    EXPECT_TRUE(rule(shop()[3]).contains("6111000000099")) << "the extra search text comes along";
}

TEST(RecordTableModelTest, ThePageReadAgainRepaintsTheRowsThatChangedWithoutAReset) {
    ShownTable t(shop());
    int resets = 0;
    std::vector<int> repainted;
    QObject::connect(&t.model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&t.model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         // Each signal is expected to span a single row, so the list of row
                         // numbers is exactly the set of repainted rows.
                         EXPECT_EQ(from.row(), to.row());
                         EXPECT_EQ(to.column(), kActions) << "the whole row";
                         repainted.push_back(from.row());
                     });
    // Decides what counts as changed. With this rule a row whose price alone differs is treated as
    // the same row and is not reported as changed.
    const auto differ = [](const Product& a, const Product& b) { return a.id != b.id || a.name != b.name; };
    std::vector<Product> edited = shop();
    edited[2].name = QStringLiteral("Oil lantern");
    t.model.replaceRows(edited, differ);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(repainted, std::vector<int>{2});
    EXPECT_EQ(t.model.record(2).name, "Oil lantern");
    // The word "lantern" is only in the new name, so a match shows that the search text was
    // renewed along with the record.
    t.proxy.setSearchText(QStringLiteral("lantern"));
    EXPECT_EQ(t.shownNames(), QStringList{"Oil lantern"}) << "searched by the new name";

    t.model.replaceRows(edited, differ);
    EXPECT_EQ(repainted.size(), 1u) << "nothing changed, nothing repainted";
    // Going from four rows to three means the new list no longer pairs up row by row with the old
    // one, so repainting single rows is not enough.
    edited.pop_back();
    t.model.replaceRows(edited, differ);
    EXPECT_EQ(resets, 1) << "another number of rows resets the table";
    EXPECT_EQ(t.model.rowCount(), 3);
}

TEST(RecordTableModelTest, NamedFiltersCombineWithTheSearchAndPillCountsIgnoreTheirOwnFilter) {
    ShownTable t(shop());
    // The word is captured by value because the proxy keeps the predicate after this helper has
    // returned.
    auto status = [&](QString word) {
        return recordPredicate<Product>(t.model, [word](const Product& p) { return p.status == word; });
    };
    t.proxy.setFilter("status", status("active"));
    EXPECT_EQ(t.shownNames(), QStringList({"Olive Oil", "Oil lamp"}));
    // A pill replaces its own filter.
    t.proxy.setFilter("status", status("draft"));
    EXPECT_EQ(t.shownNames(), QStringList({"Mint"}));
    // Another filter combines with it.
    t.proxy.setFilter(
        "priced", recordPredicate<Product>(t.model, [](const Product& p) { return p.price.has_value(); }));
    // Mint is the only draft and has no price, so the two filters together leave nothing.
    EXPECT_EQ(t.shownNames(), QStringList());
    t.proxy.clearFilter("priced");
    // The status filter is still set to draft here, and no draft matches "oil". The count of 2
    // below is therefore only possible if that filter is left out.
    t.proxy.setSearchText("oil");
    // What each pill would show with the search on: its own filter set aside, the others kept.
    EXPECT_EQ(t.proxy.countMatching(status("active"), "status"), 2);
    EXPECT_EQ(t.proxy.countMatching(status("inactive"), "status"), 0);
    // An empty predicate adds no condition, so the count is that of the search alone: Olive Oil
    // and Oil lamp.
    EXPECT_EQ(t.proxy.countMatching({}, "status"), 2) << "the All pill";
    t.proxy.clearFilter("status");
    EXPECT_EQ(t.shownNames(), QStringList({"Olive Oil", "Oil lamp"}));
}

// The prices are picked so that the two orders differ: as texts, "100.00" comes before "12.00" and
// "9.50", which would give a, c, b.
TEST(RecordTableModelTest, SortsByTheValueNotByTheShownText) {
    ShownTable t(
        {{1, "a", "", "", 100.0, "", ""}, {2, "b", "", "", 9.5, "", ""}, {3, "c", "", "", 12.0, "", ""}});
    t.proxy.sort(kPrice, Qt::AscendingOrder);
    EXPECT_EQ(t.shownNames(), QStringList({"b", "c", "a"})) << "9.50 < 12.00 < 100.00, not as texts";
    t.proxy.sort(kPrice, Qt::DescendingOrder);
    EXPECT_EQ(t.shownNames(), QStringList({"a", "c", "b"}));
    t.proxy.setSearchText("c");
    EXPECT_EQ(t.shownNames(), QStringList({"c"}));
    // Row 0 of the proxy is the third record of the model, so the mapping has to hold with a sort
    // and a search both on.
    EXPECT_EQ(t.proxy.sourceRow(0), 2);
}

TEST(RecordTableModelTest, TenThousandRowsShareTheListAndAreSearchedByTheirKeys) {
    auto rows = std::make_shared<std::vector<Product>>();
    for (int i = 0; i < 10'000; ++i)
        rows->push_back({i,
                         QStringLiteral("Product %1").arg(i),
                         QStringLiteral("SKU-%1").arg(i, 5, 10, QChar('0')),
                         {},
                         i * 1.0,
                         i % 3 ? "active" : "inactive",
                         {}});
    // Converting to a pointer to const shares ownership of the same vector, which is why the
    // addresses can be compared below.
    const std::shared_ptr<const std::vector<Product>> shared = rows;
    RecordTableModel<Product> model(productColumns());
    model.setRecords(shared);
    EXPECT_EQ(model.records().get(), shared.get()) << "the table holds the list it was given, not a copy";
    RecordFilterProxy proxy;
    proxy.setSourceModel(&model);
    EXPECT_EQ(proxy.rowCount(), 10'000);
    // SKUs are padded to five digits, so "0999" after the dash leaves one free digit and matches
    // ten rows.
    proxy.setSearchText("sku-0999");
    EXPECT_EQ(proxy.rowCount(), 10) << "SKU-09990 … SKU-09999";
    proxy.setSearchText("product 12");
    EXPECT_EQ(proxy.rowCount(), 1 + 10 + 100) << "12, 120 to 129, 1200 to 1299";
    // The search is emptied first so that the filter is counted over the whole list.
    proxy.setSearchText({});
    proxy.setFilter("status",
                    recordPredicate<Product>(model, [](const Product& p) { return p.status == "inactive"; }));
    // Rows whose number divides by 3 are inactive: 0, 3, … 9999, which is 3,333 + 1.
    EXPECT_EQ(proxy.rowCount(), 3334);
}

// Rows worked out elsewhere reach the table a slice per turn of the event loop, never more at once;
// rows that only add to those shown are inserted, anything else resets the table and drops the
// slices still due of the rows it replaces.
TEST(RecordTableModelTest, RowsShownComeInSlicesAndANewChoiceReplacesTheSlicesStillDue) {
    auto list = std::make_shared<std::vector<Product>>();
    for (int i = 0; i < 10'000; ++i)
        list->push_back({i, QStringLiteral("Product %1").arg(i), {}, {}, 1.0, "active", {}});
    const std::shared_ptr<const std::vector<Product>> records = list;
    // Builds the list of record positions to show, from included and to excluded. Rows are chosen
    // by position, so the records themselves are not copied.
    const auto positions = [](int from, int to, int step) {
        auto rows = std::make_shared<std::vector<int>>();
        for (int i = from; i < to; i += step) rows->push_back(i);
        return std::shared_ptr<const std::vector<int>>(rows);
    };
    RecordTableModel<Product> model(productColumns());
    RecordFilterProxy proxy;
    proxy.setSourceModel(&model);
    int resets = 0, largest = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        // Both ends of an inserted range are included, so rows 0 to 9 count as 10.
        largest = std::max(largest, last - first + 1);
    });
    const int slice = static_cast<int>(RecordTableModel<Product>::kRowsAtOnce);

    model.showRows(records, positions(0, 10'000, 1));
    EXPECT_EQ(model.rowCount(), slice) << "the first slice at once";
    EXPECT_EQ(proxy.rowCount(), slice);
    EXPECT_TRUE(model.filling());
    ASSERT_TRUE(test::spinUntil([&] { return !model.filling(); }));
    EXPECT_EQ(proxy.rowCount(), 10'000);
    EXPECT_EQ(model.record(9'999).id, 9'999);
    EXPECT_LE(largest, slice);

    // Another search while the slices of the one before are still due: only its rows come.
    model.showRows(records, positions(0, 10'000, 1));
    // Makes sure slices are still due; otherwise the next call would replace a finished table and
    // prove nothing.
    ASSERT_TRUE(model.filling());
    model.showRows(records, positions(0, 10'000, 2));
    ASSERT_TRUE(test::spinUntil([&] { return !model.filling(); }));
    EXPECT_EQ(proxy.rowCount(), 5'000);
    // With a step of 2, row 4,999 shows record 9,998. A slice left over from the earlier choice
    // would change the count or this record.
    EXPECT_EQ(model.record(4'999).id, 9'998);

    // Rows that only add to those shown are inserted, in slices, without a reset.
    model.showRows(records, positions(0, 2'000, 1));
    // The 2,000 rows must all be in place already, and the counters are cleared only now, so the
    // reset made by this call is not counted against the next one.
    ASSERT_FALSE(model.filling());
    resets = 0;
    largest = 0;
    // Positions 0 to 1,999 are the start of the new list too, so the shown rows can stay and only
    // the rest is added.
    model.showRows(records, positions(0, 10'000, 1));
    EXPECT_EQ(proxy.rowCount(), 2'000 + slice) << "the rows shown kept, the next slice added at once";
    ASSERT_TRUE(test::spinUntil([&] { return !model.filling(); }));
    EXPECT_EQ(resets, 0);
    EXPECT_LE(largest, slice);
    EXPECT_EQ(proxy.rowCount(), 10'000);
    EXPECT_EQ(model.record(9'999).id, 9'999);
}

}  // namespace
