// The purchase order editor's catalogue picker over a stored catalogue: a page of products at a
// time, five tiles to a row, searched and paged; a tap adds a line with the product's own rate and
// no cost.
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../catalog/data/pos_repository_fixture.h"
#include "core/ui/button.h"
#include "core/ui/grid_view.h"
#include "features/purchases/presentation/widgets/purchase_order_editor.h"

using namespace kv;

namespace {

// Gives each test a store of 27 products, one full picker page of 20 and a second of 7, and a
// shown window for the editor to open in. Rows reach the picker through the event loop, so tests
// wait with spinUntil before they read the grid.
class PurchaseOrderPickerTest : public test::PosRepositoryTest {
protected:
    // The picker only reads the stored catalogue.
    std::shared_ptr<PosRepository> catalog;
    QWidget window;

    void SetUp() override {
        PosRepositoryTest::SetUp();
        catalog = repositoryOver(dead);
        std::vector<db::CatalogProduct> products;
        // Product 27 alone is named Saffron and taxed at 10, so a search for it must leave one
        // row, and its rate tells it from the Flour rows at 20.
        for (int i = 1; i <= 27; ++i) {
            db::CatalogProduct p;
            p.id = i;
            p.name = Json{{"en", i == 27 ? "Saffron" : "Flour " + std::to_string(i)}};
            p.sku = "SKU-" + std::to_string(i);
            p.price = 12.5;
            p.taxRate = i == 27 ? 10 : 20;
            products.push_back(p);
        }
        db->insertCatalog({}, {}, products, Json::object());
        window.resize(1366, 768);
        // A child widget counts as visible only when its window is shown, and openPicker waits for
        // a visible grid.
        window.show();
    }

    QListView* openPicker(PurchaseOrderEditor* editor) {
        editor->ui::Dialog::open();
        editor->setCatalogShown(true);
        QListView* grid = editor->picker();
        // EXPECT, since gtest's ASSERT macros need a function returning void; after a timeout the
        // grid is still returned and the test goes on.
        EXPECT_TRUE(test::spinUntil([&] {
            return grid->model()->rowCount() == PurchaseOrderEditor::kPickerPage && grid->isVisible();
        }));
        // The rows may be in the model before the view has placed them; this extra turn of the
        // event loop precedes any reading of tile positions.
        test::spin(50);
        return grid;
    }
};

}  // namespace

TEST_F(PurchaseOrderPickerTest, ShowsAPageFiveTilesToARowAndATapAddsALine) {
    auto* editor = new PurchaseOrderEditor(&window, std::nullopt,
                                           {.orders = nullptr,
                                            .suppliers = nullptr,
                                            .catalog = catalog,
                                            .language = "en",
                                            .formatPrice = MoneyFormat::fixed({})});
    QListView* grid = openPicker(editor);
    // visualRect gives viewport coordinates, which is why the click below goes to the viewport and
    // not to the grid.
    const auto at = [&](int row) { return grid->visualRect(grid->model()->index(row, 0)); };
    EXPECT_EQ(at(4).top(), at(0).top()) << "five on the first row";
    EXPECT_GT(at(5).top(), at(0).top()) << "the sixth starts the second";
    EXPECT_EQ(at(5).left(), at(0).left());
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Flour 1");
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::UserRole + 1).toString(), "12.50 · SKU-1");

    // Taps row 1 rather than row 0, so a picker that took the first product whatever was tapped
    // would fail: row 1 is Flour 2, id 2.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(1).center());
    ASSERT_EQ(editor->lines().size(), 1u);
    EXPECT_EQ(editor->lines()[0].productName, "Flour 2");
    EXPECT_EQ(editor->lines()[0].productId, "2");
    EXPECT_EQ(editor->lines()[0].unitCost.toDouble(), 0) << "the selling price is no cost";
    EXPECT_TRUE(editor->catalogShown()) << "the picker stays open";
    editor->reject();
}

TEST_F(PurchaseOrderPickerTest, SearchesAndPagesTheCatalogue) {
    auto* editor = new PurchaseOrderEditor(&window, std::nullopt,
                                           {.orders = nullptr,
                                            .suppliers = nullptr,
                                            .catalog = catalog,
                                            .language = "en",
                                            .formatPrice = MoneyFormat::fixed({})});
    QListView* grid = openPicker(editor);
    auto* next = editor->findChild<ui::Button*>(QStringLiteral("pickerNext"));
    ASSERT_NE(next, nullptr);
    next->click();
    ASSERT_TRUE(test::spinUntil([&] { return grid->model()->rowCount() == 7; })) << "27 = 20 + 7";

    // Searches from the second page: with a single match, an offset of 20 kept from before would
    // leave no rows.
    editor->setPickerSearch("saffron");
    ASSERT_TRUE(test::spinUntil([&] { return grid->model()->rowCount() == 1; }));
    EXPECT_EQ(editor->pickerProducts()[0].taxRate, 10);
    editor->setPickerSearch("no such thing");
    ASSERT_TRUE(test::spinUntil([&] { return editor->pickerShowsNone(); }));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_FALSE(grid->isVisible());
    editor->reject();
}
