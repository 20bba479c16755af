// The catalogue half of the selling screen over a catalogue in memory: the category chips, the paged
// grid with its dots, the tap rule and the variant and weight dialogs.
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "../../../catalog/presentation/memory_catalog_source.h"
#include "../selling_screen_services.h"
#include "core/ui/button.h"
#include "core/ui/chip.h"
#include "core/ui/grid_view.h"
#include "core/ui/notice_queue.h"
#include "core/ui/paged_grid.h"
#include "core/ui/provider_scope.h"
#include "core/ui/status_views.h"
#include "fake_clock.h"
#include "features/catalog/presentation/dialogs/product_variant_dialog.h"
#include "features/catalog/presentation/dialogs/weight_picker_dialog.h"
#include "features/catalog/presentation/models/product_page_model.h"
#include "features/catalog/presentation/widgets/category_tabs.h"
#include "features/catalog/presentation/widgets/page_dots_bar.h"
#include "features/catalog/presentation/widgets/product_grid.h"
#include "locator_test.h"
#include "test_env.h"

using namespace kv;

namespace {

// Sends synthetic clicks to the category tabs and the product grid and checks the catalogue
// machine's state, the texts on screen and what reaches a recording cart sink. build() fills the
// in-memory catalogue, adds CatalogStarted and then creates the widgets, which are given only the
// window: the bloc and the sink are provided on that window's scope in SetUp(). Later
// setProducts() and setCategories() calls must show up in the same widgets without a rebuild. Most
// expectations follow a click or an event directly, with no event loop in between, so they rely on
// the state changing synchronously.
Product product(std::int64_t id, const char* en, std::optional<std::int64_t> category = {}) {
    return Product{.id = id,
                   .name = Json{{"en", en}, {"ar", "منتج"}},
                   .sku = QStringLiteral("SKU-%1").arg(id),
                   .categoryId = category,
                   .price = 12.5};
}

// Ids run from 1 to count in order, so with 12 products to a page the product at a given spot has
// id page * 12 + row + 1.
std::vector<Product> many(int count) {
    std::vector<Product> out;
    for (int i = 1; i <= count; ++i) out.push_back(product(i, "Item"));
    return out;
}

// clock is declared before window and so is destroyed after it, which matters because the window's
// notice queue holds a pointer to the clock without owning it.
class CatalogWidgets : public test::LocatorTest, public test::SellingScreenServices {
protected:
    test::FakeClock clock;
    QWidget window;
    std::shared_ptr<CatalogBloc> catalog;
    std::shared_ptr<test::RecordingCartSink> cart = std::make_shared<test::RecordingCartSink>();
    ProductGrid* grid = nullptr;
    CategoryTabs* tabs = nullptr;

    void SetUp() override {
        LocatorTest::SetUp();
        registerAll(Json{{"currency", "EUR"}});
        // The shared_ptr is built with an empty owner, so it points at the clock member but never
        // deletes it.
        ui::NoticeQueue::of(&window).setClock(std::shared_ptr<Clock>(std::shared_ptr<void>(), &clock));
        catalog = std::make_shared<CatalogBloc>(catalogue);
        auto& scope = ui::ProviderScope::of(&window);
        scope.provide(catalog);
        // The type is named so that the sink is provided as a CartSink; deduction would provide it
        // as a RecordingCartSink.
        scope.provide<CartSink>(cart);
        window.resize(1000, 760);
    }
    void TearDown() override {
        // The machine is closed while the services set up by the base fixture are still in place.
        catalog->close();
        LocatorTest::TearDown();
    }

    // The catalogue is filled before CatalogStarted so that the first load already sees the
    // products and categories. Call it once per test, since it installs the window's layout. The
    // window owns both widgets.
    void build(std::vector<Product> products, std::vector<Category> categories = {}) {
        catalogue->products = std::move(products);
        catalogue->categories = std::move(categories);
        catalog->add(CatalogStarted{});
        auto* column = new QVBoxLayout(&window);
        tabs = new CategoryTabs(&window);
        grid = new ProductGrid(&window);
        column->addWidget(tabs);
        column->addWidget(grid, 1);
        window.show();
        // Clicks and visibility checks need a window that is on screen and laid out. A failed
        // assertion here leaves build() only, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Counts the rows of the current page, not of the whole catalogue: 13 products give 12 on the
    // first page and 1 on the second.
    int tiles() const { return grid->grid()->view()->model()->rowCount(); }
    bool pagerShown() const { return grid->grid()->pagerBar()->isVisible(); }

    template <class T>
    T* openDialog() {
        // A closed dialog can still be a child of the window, so finished ones are skipped; a test
        // that opens the same dialog twice then gets the second one.
        for (auto* d : window.findChildren<T*>())
            if (!d->isFinished()) return d;
        return nullptr;
    }
    // Clicks the tile of the product at `row` of the page on screen.
    void clickTile(int row) {
        auto* view = grid->grid()->view();
        // visualRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the view.
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(CatalogWidgets, EmptyOnePageAndTwoPages) {
    build({});
    EXPECT_FALSE(grid->showsGrid());
    EXPECT_TRUE(grid->emptyNotice()->isVisible());
    EXPECT_EQ(grid->emptyNotice()->title(), "No products found");
    EXPECT_EQ(grid->emptyNotice()->text(), "Try adjusting your search or filter.");

    catalogue->setProducts(many(12));
    EXPECT_TRUE(grid->showsGrid());
    EXPECT_EQ(tiles(), 12);
    EXPECT_FALSE(pagerShown()) << "one page: no pager";

    // One product more than a page holds is enough to bring the pager. Pages count from 0, so the
    // next button leads to page 1, which holds id 13 alone.
    catalogue->setProducts(many(13));
    EXPECT_TRUE(pagerShown());
    EXPECT_FALSE(grid->grid()->previousButton()->isEnabled());
    QTest::mouseClick(grid->grid()->nextButton(), Qt::LeftButton);
    EXPECT_EQ(catalog->state().currentPage, 1);
    EXPECT_EQ(tiles(), 1);
    EXPECT_EQ(grid->model()->product(0).id, 13);
    EXPECT_TRUE(grid->grid()->previousButton()->isEnabled());
    EXPECT_FALSE(grid->grid()->nextButton()->isEnabled());
    EXPECT_EQ(grid->dots()->dots().size(), 2u);

    // The machine was on page 1 when the products went away, so this also covers a page that no
    // longer exists.
    catalogue->setProducts({});
    EXPECT_FALSE(grid->showsGrid()) << "no products: the notice whatever the page";
}

// While the catalogue machine loads (a search not answered yet) the grid shows a spinner, not the
// "nothing found" notice; then the page.
TEST_F(CatalogWidgets, ALoadingSearchShowsTheSpinnerThenThePage) {
    // 30 products make pages of 12, 12 and 6, so once the search is answered the first page is
    // full and the pager is needed.
    build(many(30));
    catalogue->searchesPending = true;
    catalog->add(CatalogSearch{QStringLiteral("item")});
    EXPECT_TRUE(grid->showsLoading());
    EXPECT_FALSE(grid->emptyNotice()->isVisible());
    // The page from before the search is not kept under the spinner.
    EXPECT_EQ(tiles(), 0);

    catalogue->searchesPending = false;
    catalogue->setProducts(many(30));
    EXPECT_TRUE(grid->showsGrid());
    EXPECT_EQ(tiles(), 12);
    EXPECT_TRUE(pagerShown());
}

TEST_F(CatalogWidgets, TheDotsSlideAndATapStepsThePages) {
    // 360 products fill 30 pages, 0 to 29, so page 10 lies far enough from both ends for the dots
    // to be centred on it.
    build(many(30 * 12));
    for (int i = 0; i < 10; ++i) catalog->add(CatalogNextPage{});
    ASSERT_EQ(catalog->state().currentPage, 10);
    const auto& dots = grid->dots()->dots();
    ASSERT_EQ(dots.size(), 7u);
    // Seven dots with the current page in the middle: 10 - 3 = 7 at the front, 10 + 3 = 13 at the
    // back, and index 3 is page 10 itself.
    EXPECT_EQ(dots.front().page, 7);
    EXPECT_EQ(dots.back().page, 13);
    EXPECT_TRUE(dots[3].current);
    EXPECT_EQ(grid->model()->product(0).id, 10 * 12 + 1);

    std::vector<QString> events;
    // The machine's states tell the steps: three single pages forward.
    auto sub =
        catalog->listen([&](const CatalogState& s) { events.push_back(QString::number(s.currentPage)); });
    // Dot 6 stands for page 13, so the tap from page 10 must pass through 11 and 12 and not jump.
    QTest::mouseClick(grid->dots(), Qt::LeftButton, {}, grid->dots()->dotRect(6).center());
    EXPECT_EQ(events, (std::vector<QString>{"11", "12", "13"}));
    // The dots have slid to pages 10 to 16 around page 13, so the first one now leads back to page
    // 10.
    QTest::mouseClick(grid->dots(), Qt::LeftButton, {}, grid->dots()->dotRect(0).center());
    EXPECT_EQ(catalog->state().currentPage, 10);
}

TEST_F(CatalogWidgets, ChipsFollowTheCategoriesAndFilter) {
    build({product(1, "Bread", 1), product(2, "Tea", 2), product(3, "Milk", 2)},
          {Category{.id = 1, .name = Json{{"en", "Bakery"}, {"fr", "Boulangerie"}}},
           Category{.id = 2, .name = Json{{"en", "Drinks"}}}});
    auto chips = tabs->chips();
    // One chip for each category, in their order, after the leading All chip.
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[0]->text(), "All");
    EXPECT_EQ(chips[1]->text(), "Bakery");
    EXPECT_TRUE(chips[0]->isChecked());

    QTest::mouseClick(chips[2], Qt::LeftButton);
    EXPECT_EQ(catalog->state().selectedCategoryId, 2);
    // The chips are asked for again after each tap, so the checks hold even if the tabs have
    // rebuilt them.
    EXPECT_TRUE(tabs->chips()[2]->isChecked());
    EXPECT_EQ(tiles(), 2);
    QTest::mouseClick(tabs->chips()[0], Qt::LeftButton);
    // All is the absence of a category id, not a special id.
    EXPECT_FALSE(catalog->state().selectedCategoryId);
    EXPECT_EQ(tiles(), 3);

    catalogue->setCategories({});
    EXPECT_EQ(tabs->chips().size(), 1u) << "no categories: All alone";
    EXPECT_TRUE(tabs->chips()[0]->isChecked());
}

TEST_F(CatalogWidgets, APlainProductGoesInAtOnce) {
    build({product(1, "Bread")});
    clickTile(0);
    ASSERT_EQ(cart->added.size(), 1u);
    // The expected addition leaves the variant and the override price unset, so a plain tap must
    // add one unit with neither.
    EXPECT_EQ(cart->added[0], (CartAddition{.product = product(1, "Bread"), .quantity = 1.0}));
}

TEST_F(CatalogWidgets, AWeighedProductAsksForItsWeight) {
    Product olives = product(5, "Olives");
    olives.isWeighed = true;
    build({olives});
    clickTile(0);
    auto* dialog = openDialog<WeightPickerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText(), "Olives");
    EXPECT_EQ(dialog->weightText(), "0.000");
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    const auto steps = dialog->stepButtons();
    ASSERT_EQ(steps.size(), 9u);
    // Three steps of 0.1 summed as doubles give 0.30000000000000004, which would fail the exact
    // comparison with 0.3 below.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(steps[1], Qt::LeftButton);  // +100g
    EXPECT_EQ(dialog->weightText(), "0.300");
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(cart->added[0].quantity, 0.3) << "the value shown, not a sum with a rounding error";
    EXPECT_FALSE(cart->added[0].variant);

    // Closed without confirming: nothing.
    clickTile(0);
    dialog = openDialog<WeightPickerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->weightText(), "0.000") << "every opening starts at 0";
    // A weight is entered first so that the disabled confirm button afterwards is the work of
    // clear and not just the starting state.
    QTest::mouseClick(dialog->stepButtons()[7], Qt::LeftButton);  // +5kg
    QTest::mouseClick(dialog->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isFinished());
    EXPECT_EQ(cart->added.size(), 1u);
}

TEST_F(CatalogWidgets, AProductWithVariantsAsksWhichOne) {
    Product shirt = product(8, "T-shirt");
    shirt.isWeighed = true;  // the variants come first
    shirt.variants = {
        ProductVariant{
            .id = 81, .productId = 8, .sku = "TS-M", .price = 79, .attributes = Json{{"size", "M"}}},
        ProductVariant{.id = 82, .productId = 8, .sku = "TS-XL", .price = 89.5}};
    build({shirt});
    clickTile(0);
    auto* dialog = openDialog<ProductVariantDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText(), "T-shirt");
    using Row = ProductVariantDialog::RowText;
    // A variant with attributes is labelled by them; one without falls back to its position
    // counted from 1, hence "Variant 2". Prices get two decimals and the currency registered in
    // SetUp().
    EXPECT_EQ(dialog->rowTexts(), (std::vector<Row>{{"size: M", "SKU: TS-M", "79.00 EUR"},
                                                    {"Variant 2", "SKU: TS-XL", "89.50 EUR"}}));
    QTest::mouseClick(dialog->rows()[1], Qt::LeftButton);
    ASSERT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(cart->added[0].variant->id, 82);
    EXPECT_EQ(cart->added[0].quantity, 1.0);
    // The variant costs 89.5 and the product 12.5, yet no override is set: the price travels with
    // the variant.
    EXPECT_FALSE(cart->added[0].overridePrice);

    clickTile(0);
    dialog = openDialog<ProductVariantDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cart->added.size(), 1u) << "cancelled: nothing";
}

TEST_F(CatalogWidgets, CardsReadTheirRoles) {
    Product olives = product(5, "Olives");
    olives.isWeighed = true;
    // The image role hands out the stored path as it is, so the file need not exist.
    olives.image = QStringLiteral("/nowhere/olives.png");
    Product shirt = product(8, "T-shirt");
    shirt.variants = {ProductVariant{.id = 81, .sku = "TS-M", .price = 79}};
    build({olives, shirt});
    const auto* model = grid->grid()->view()->model();
    EXPECT_EQ(model->index(0, 0).data(ProductPageModel::NameRole), "Olives");
    EXPECT_EQ(model->index(0, 0).data(ProductPageModel::PriceTextRole), "12.50 EUR");
    EXPECT_TRUE(model->index(0, 0).data(ProductPageModel::WeighedRole).toBool());
    EXPECT_FALSE(model->index(0, 0).data(ProductPageModel::HasVariantsRole).toBool());
    EXPECT_EQ(model->index(0, 0).data(ProductPageModel::ImageRole), "/nowhere/olives.png");
    EXPECT_TRUE(model->index(1, 0).data(ProductPageModel::HasVariantsRole).toBool());
    // A product without an image gives an invalid QVariant, not an empty string.
    EXPECT_FALSE(model->index(1, 0).data(ProductPageModel::ImageRole).isValid());
    // One view paints every card: no widget per product.
    EXPECT_TRUE(grid->grid()->view()->viewport()->findChildren<QWidget*>().isEmpty());
}

}  // namespace
