// The product cards on the selling screen as the terminal composes it, in the window sizes a till
// has (from 1024 × 600 up) and in every language: what each card draws, read from its painter.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../../features/selling/presentation/selling_screen_services.h"
#include "app/shell/selling_slots.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/grid_view.h"
#include "core/ui/paged_grid.h"
#include "drawn_texts.h"
#include "features/catalog/presentation/models/product_page_model.h"
#include "features/catalog/presentation/widgets/product_grid.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "locator_test.h"
#include "sign_in_fakes.h"
#include "test_env.h"

using namespace kv;

namespace {

Product cardProduct(std::int64_t id, const char* en, const char* fr, const char* ar, double price,
                    bool weighed = false) {
    return Product{.id = id,
                   .name = Json{{"en", en}, {"fr", fr}, {"ar", ar}},
                   .sku = QStringLiteral("SKU-%1").arg(id),
                   .price = price,
                   .isWeighed = weighed};
}

// A page of the demo shop's kind: short and long names, weighed goods, a product with sizes, prices
// from 1.50 to 12345.00.
std::vector<Product> demoPage() {
    std::vector<Product> page{
        cardProduct(1, "Tomatoes", "Tomates", "طماطم", 6.5, true),
        cardProduct(2, "Medjool dates", "Dattes Medjool", "تمر المجهول", 120.0, true),
        cardProduct(3, "Fresh mint (bunch)", "Menthe fraîche (botte)", "نعناع طري (ربطة)", 2.0),
        cardProduct(4, "Cheese triangles (16)", "Portions de fromage fondu (16)", "جبن مثلثات (16)", 22.0),
        cardProduct(5, "Orange juice 1 L", "Jus d'orange 1 L", "عصير البرتقال 1 ل", 14.0),
        cardProduct(6, "Soft wheat flour 5 kg", "Farine de blé tendre 5 kg", "دقيق القمح اللين 5 كغ", 35.0),
        cardProduct(7, "Ras el hanout", "Ras el hanout", "رأس الحانوت", 1160.0, true),
        cardProduct(8, "Dishwashing liquid 750 ml", "Liquide vaisselle 750 ml", "سائل غسل الأواني 750 مل",
                    12.0),
        cardProduct(9, "Hand-knotted Berber carpet, large", "Tapis berbère noué main, grand modèle",
                    "زربية أمازيغية معقودة يدويا، كبيرة", 12345.0),
        cardProduct(10, "Round bread (khobz)", "Pain rond (khobz)", "خبز", 1.5),
        cardProduct(11, "Saffron, Taliouine, premium grade", "Safran de Taliouine, qualité supérieure",
                    "زعفران تالوين، جودة ممتازة", 9876.5, true),
        cardProduct(12, "Babouches", "Babouches", "بلغة", 450.0),
    };
    page[11].variants = {ProductVariant{.id = 1, .productId = 12, .sku = "B-40", .price = 450},
                         ProductVariant{.id = 2, .productId = 12, .sku = "B-42", .price = 480}};
    return page;
}

struct TillWindow {
    QSize size;
    const char* language;
};

class ProductCards : public test::LocatorTest, public test::SellingScreenServices {
protected:
    test::SignInWindow w;
    QPointer<RetailPosLayout> layout;
    LocaleHook keptHook = localeHook();
    Qt::LayoutDirection keptDirection = QGuiApplication::layoutDirection();
    User cashier = test::makeUser(4, "Fatima", "cashier", "1234");

    void SetUp() override {
        LocatorTest::SetUp();
        (new QVBoxLayout(&w.window))->setContentsMargins(0, 0, 0, 0);
    }
    void TearDown() override {
        close();
        localeHook() = keptHook;
        QGuiApplication::setLayoutDirection(keptDirection);
        LocatorTest::TearDown();
    }

    void close() {
        if (!layout) return;
        w.window.layout()->removeWidget(layout);
        delete layout;
    }

    // The selling screen of a cashier with an open register in a window of `window.size`, in its
    // language, over the demo page.
    ProductGrid* open(const TillWindow& window) {
        close();
        sl().reset();
        const QString language = QString::fromLatin1(window.language);
        registerAll(Json{{"currency", "DH"}, {"locale", window.language}, {"branch_name", "Atlas Market"}});
        localeHook() = [language] { return std::optional<QString>(language); };
        QGuiApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
        catalogue->products = demoPage();
        w.repo->users = {cashier};
        if (!w.bloc->state().isAuthenticated()) w.bloc->add(LoginWithPin{cashier, *cashier.pinCode});
        shifts->active = test::ScriptedShiftRepository::openShiftRecord(7, cashier.id, 200);
        layout = new RetailPosLayout(&w.window, standardSellingSlots());
        w.window.layout()->addWidget(layout);
        w.window.resize(window.size);
        w.window.show();
        if (!QTest::qWaitForWindowExposed(&w.window)) return nullptr;
        ProductGrid* grid = nullptr;
        test::spinUntil([&] {
            grid = layout->findChild<ProductGrid*>();
            return grid && grid->isVisible() && grid->showsGrid() && grid->model()->rowCount() == 12;
        });
        QCoreApplication::processEvents();
        return grid;
    }
};

bool textsOverlap(const QRectF& a, const QRectF& b) {
    return a.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Every card writes its price whole, inside the card and clear of every other text it draws (its
// name, its badges, the icon of its plus square), in the smallest window a till has and up, in each
// language; a long name gives way instead.
TEST_F(ProductCards, EveryPriceIsWrittenWholeFromTheSmallestWindowUpInEveryLanguage) {
    const TillWindow windows[] = {
        {{1024, 600}, "en"},  {{1024, 600}, "fr"},  {{1024, 600}, "ar"},
        {{1366, 768}, "en"},  {{1366, 768}, "fr"},  {{1366, 768}, "ar"},
        {{1920, 1080}, "en"}, {{1920, 1080}, "fr"}, {{1920, 1080}, "ar"},
    };
    for (const TillWindow& window : windows) {
        SCOPED_TRACE(QStringLiteral("%1x%2 %3")
                         .arg(window.size.width())
                         .arg(window.size.height())
                         .arg(QString::fromLatin1(window.language))
                         .toStdString());
        ProductGrid* grid = open(window);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(w.window.size(), window.size) << "the window is the size asked for, not its minimum";

        ui::GridView* view = grid->grid()->view();
        const QSize tile = view->tileSize();
        const std::vector<test::DrawnText> drawn = test::DrawnTexts::of(*view->viewport());
        const QAbstractItemModel* tiles = view->model();
        ASSERT_EQ(tiles->rowCount(), 12);
        for (int row = 0; row < tiles->rowCount(); ++row) {
            const QModelIndex index = tiles->index(row, 0);
            const QString price = index.data(ProductPageModel::PriceTextRole).toString();
            SCOPED_TRACE(index.data(ProductPageModel::NameRole).toString().toStdString() + " " +
                         price.toStdString());
            const QRect cell = view->visualRect(index);
            const QRectF card(cell.left() + (cell.width() - tile.width()) / 2.0,
                              cell.top() + (cell.height() - tile.height()) / 2.0, tile.width(),
                              tile.height());
            std::vector<test::DrawnText> inCard;
            for (const test::DrawnText& text : drawn)
                if (card.contains(text.box.center())) inCard.push_back(text);
            std::optional<test::DrawnText> written;
            for (const test::DrawnText& text : inCard)
                if (text.text == price) written = text;
            if (!written) {
                QStringList texts;
                for (const test::DrawnText& text : inCard) texts << text.text;
                ADD_FAILURE() << "the price is not written whole; the card writes: "
                              << texts.join(QStringLiteral(" | ")).toStdString();
                continue;
            }
            EXPECT_TRUE(card.adjusted(2, 0, -2, 0).contains(written->box))
                << "inside the card: " << written->box.x() << " to " << written->box.right() << " in "
                << card.x() << " to " << card.right();
            for (const test::DrawnText& other : inCard) {
                if (other.text == price) continue;
                EXPECT_FALSE(textsOverlap(written->box, other.box))
                    << "the price runs into \"" << other.text.toStdString() << "\"";
            }
        }
    }
}

}  // namespace
