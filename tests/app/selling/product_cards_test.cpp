// The product cards on the selling screen as the terminal composes it, in the window sizes a till
// has (from 1024 × 600 up) and in every language: what each card draws, read from its painter.
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../../features/selling/presentation/selling_screen_services.h"
#include "app/shell/selling_slots.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/grid_view.h"
#include "core/ui/paged_grid.h"
#include "core/ui/provider_scope.h"
#include "demo_shop.h"
#include "drawn_texts.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/catalog/presentation/logic/page_dots.h"
#include "features/catalog/presentation/models/product_page_model.h"
#include "features/catalog/presentation/widgets/product_grid.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/sync/data/catalog_payload.h"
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

// The demo shop's catalogue as the terminal's pull reads it (without its pictures: no server here).
struct DemoCatalogue {
    std::vector<Category> categories;
    std::vector<Product> products;
};

DemoCatalogue demoCatalogue() {
    fake::DemoShop shop = fake::DemoShop::demo();
    DemoCatalogue catalogue;
    for (const Json& category : shop.collection("categories"))
        catalogue.categories.push_back(CatalogPayload::categoryFromJson(category));
    for (const Json& record : shop.collection("products")) {
        Product product = CatalogPayload::productFromJson(record);
        product.image.reset();
        catalogue.products.push_back(std::move(product));
    }
    return catalogue;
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
    // language, over `products` (the demo page unless told), `categories` as its chips.
    ProductGrid* open(const TillWindow& window, std::vector<Product> products = demoPage(),
                      std::vector<Category> categories = {}) {
        close();
        sl().reset();
        const QString language = QString::fromLatin1(window.language);
        registerAll(Json{{"currency", "DH"}, {"locale", window.language}, {"branch_name", "Atlas Market"}});
        localeHook() = [language] { return std::optional<QString>(language); };
        QGuiApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
        const std::size_t firstPage = std::min<std::size_t>(products.size(), 12);
        catalogue->products = std::move(products);
        catalogue->categories = std::move(categories);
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
            return grid && grid->isVisible() && grid->showsGrid() &&
                   grid->model()->rowCount() == static_cast<int>(firstPage);
        });
        QCoreApplication::processEvents();
        return grid;
    }
};

bool textsOverlap(const QRectF& a, const QRectF& b) {
    return a.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The smallest window a till has and larger ones, in each language.
const TillWindow kWindows[] = {
    {{1024, 600}, "en"},  {{1024, 600}, "fr"},  {{1024, 600}, "ar"},
    {{1366, 768}, "en"},  {{1366, 768}, "fr"},  {{1366, 768}, "ar"},
    {{1920, 1080}, "en"}, {{1920, 1080}, "fr"}, {{1920, 1080}, "ar"},
};

std::string described(const TillWindow& window) {
    return QStringLiteral("%1x%2 %3")
        .arg(window.size.width())
        .arg(window.size.height())
        .arg(QString::fromLatin1(window.language))
        .toStdString();
}

// The card of the tile at `index`: a tile's size, centred in its cell.
QRectF cardAt(const ui::GridView& view, const QModelIndex& index) {
    const QSize tile = view.tileSize();
    const QRect cell = view.visualRect(index);
    return {cell.left() + (cell.width() - tile.width()) / 2.0,
            cell.top() + (cell.height() - tile.height()) / 2.0, static_cast<qreal>(tile.width()),
            static_cast<qreal>(tile.height())};
}

// The texts drawn inside `card`.
std::vector<test::DrawnText> drawnIn(const std::vector<test::DrawnText>& drawn, const QRectF& card) {
    std::vector<test::DrawnText> inCard;
    for (const test::DrawnText& text : drawn)
        if (card.contains(text.box.center())) inCard.push_back(text);
    return inCard;
}

QString joined(const std::vector<test::DrawnText>& texts) {
    QStringList list;
    for (const test::DrawnText& text : texts) list << text.text;
    return list.join(QStringLiteral(" | "));
}

// What a card draws of its product's name: its lines top to bottom, each the runs of text the
// painter drew along it (a line mixing Arabic and digits comes in several) in reading order.
struct DrawnName {
    struct Line {
        QString text;
        QRectF box;
    };
    std::vector<Line> lines;

    QString text() const {
        QStringList list;
        for (const Line& line : lines) list << line.text.trimmed();
        return list.join(QLatin1Char(' '));
    }
    bool elided() const { return !lines.empty() && lines.back().text.contains(QChar(0x2026)); }
};

bool isIcon(const QString& text) {
    return text.size() == 1 && text.at(0).category() == QChar::Other_PrivateUse;
}

// The texts a card draws other than its price, its badges' words and its icons, gathered in lines.
DrawnName drawnName(const std::vector<test::DrawnText>& inCard, const QString& price, bool rightToLeft) {
    const QStringList others{price, kv::tr("weight_unit_badge"), kv::tr("product_options_badge"),
                             kv::tr("label_add")};
    std::vector<test::DrawnText> runs;
    for (const test::DrawnText& text : inCard)
        if (!others.contains(text.text) && !isIcon(text.text) && !text.text.trimmed().isEmpty())
            runs.push_back(text);
    std::sort(runs.begin(), runs.end(), [](const test::DrawnText& a, const test::DrawnText& b) {
        return a.box.center().y() < b.box.center().y();
    });
    std::vector<std::vector<test::DrawnText>> lines;
    for (const test::DrawnText& run : runs) {
        if (lines.empty() ||
            run.box.center().y() - lines.back().front().box.center().y() > run.box.height() / 2)
            lines.emplace_back();
        lines.back().push_back(run);
    }
    DrawnName name;
    for (std::vector<test::DrawnText>& line : lines) {
        std::sort(line.begin(), line.end(),
                  [rightToLeft](const test::DrawnText& a, const test::DrawnText& b) {
                      return rightToLeft ? a.box.right() > b.box.right() : a.box.left() < b.box.left();
                  });
        DrawnName::Line drawn;
        for (const test::DrawnText& run : line) {
            drawn.text += run.text;
            drawn.box |= run.box;
        }
        name.lines.push_back(drawn);
    }
    return name;
}

// A text's letters alone: no spaces (a line may break where a space was), no ellipsis, nor the
// joiner an Arabic letter before it takes.
QString letters(QString text) {
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{2026}\\x{200D}]")));
    return text;
}

// Every card writes its price whole, inside the card and clear of every other text it draws (its
// name, its badges, the icon of its plus square), in the smallest window a till has and up, in each
// language; a long name gives way instead.
TEST_F(ProductCards, EveryPriceIsWrittenWholeFromTheSmallestWindowUpInEveryLanguage) {
    for (const TillWindow& window : kWindows) {
        SCOPED_TRACE(described(window));
        ProductGrid* grid = open(window);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(w.window.size(), window.size) << "the window is the size asked for, not its minimum";

        ui::GridView* view = grid->grid()->view();
        const std::vector<test::DrawnText> drawn = test::DrawnTexts::of(*view->viewport());
        const QAbstractItemModel* tiles = view->model();
        ASSERT_EQ(tiles->rowCount(), 12);
        for (int row = 0; row < tiles->rowCount(); ++row) {
            const QModelIndex index = tiles->index(row, 0);
            const QString price = index.data(ProductPageModel::PriceTextRole).toString();
            SCOPED_TRACE(index.data(ProductPageModel::NameRole).toString().toStdString() + " " +
                         price.toStdString());
            const QRectF card = cardAt(*view, index);
            const std::vector<test::DrawnText> inCard = drawnIn(drawn, card);
            std::optional<test::DrawnText> written;
            for (const test::DrawnText& text : inCard)
                if (text.text == price) written = text;
            if (!written) {
                ADD_FAILURE() << "the price is not written whole; the card writes: "
                              << joined(inCard).toStdString();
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

// What the cashier reads of each product on a page tells it from every other product there: no two
// cards draw the same name, a name too long for one line gets two, and one still cut shows more than
// the start of any other name on the page; on every page of the demo catalogue, all of it and each
// category's, in the smallest window a till has and up, in each language.
TEST_F(ProductCards, EveryNameOnAPageOfTheDemoCatalogueIsToldApartInEveryLanguage) {
    const DemoCatalogue demo = demoCatalogue();
    const auto perPage = static_cast<std::size_t>(catalog_paging::kItemsPerPage);
    std::vector<std::optional<std::int64_t>> filters{std::nullopt};
    for (const Category& category : demo.categories) filters.emplace_back(category.id);
    for (const TillWindow& window : kWindows) {
        SCOPED_TRACE(described(window));
        ProductGrid* grid = open(window, demo.products, demo.categories);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(w.window.size(), window.size);
        const auto catalog = ui::lookup<CatalogBloc>(grid);
        ASSERT_TRUE(catalog);
        ui::GridView* view = grid->grid()->view();
        for (const std::optional<std::int64_t>& filter : filters) {
            std::vector<std::int64_t> matching;
            for (const Product& product : demo.products)
                if (!filter || product.categoryId == filter) matching.push_back(product.id);
            catalog->add(CatalogFilterByCategory{filter});
            for (std::size_t start = 0; start < matching.size(); start += perPage) {
                SCOPED_TRACE("category " + (filter ? std::to_string(*filter) : std::string("all")) +
                             ", products from " + std::to_string(start));
                if (start > 0) catalog->add(CatalogNextPage{});
                const std::vector<std::int64_t> page(
                    matching.begin() + static_cast<std::ptrdiff_t>(start),
                    matching.begin() +
                        static_cast<std::ptrdiff_t>(std::min(matching.size(), start + perPage)));
                ASSERT_TRUE(test::spinUntil([&] {
                    if (!grid->showsGrid() || grid->model()->rowCount() != static_cast<int>(page.size()))
                        return false;
                    for (std::size_t row = 0; row < page.size(); ++row)
                        if (grid->model()->product(static_cast<int>(row)).id != page[row]) return false;
                    return true;
                }));
                QCoreApplication::processEvents();

                const std::vector<test::DrawnText> drawn = test::DrawnTexts::of(*view->viewport());
                struct Card {
                    QString name;
                    DrawnName drawn;
                };
                std::vector<Card> cards;
                for (int row = 0; row < static_cast<int>(page.size()); ++row) {
                    const QModelIndex index = view->model()->index(row, 0);
                    const QString name = index.data(ProductPageModel::NameRole).toString();
                    const QRectF card = cardAt(*view, index);
                    const std::vector<test::DrawnText> inCard = drawnIn(drawn, card);
                    const DrawnName shown = drawnName(
                        inCard, index.data(ProductPageModel::PriceTextRole).toString(), name.isRightToLeft());
                    SCOPED_TRACE(name.toStdString() + " draws: " + joined(inCard).toStdString());
                    EXPECT_FALSE(shown.lines.empty()) << "the name is drawn";
                    EXPECT_LE(shown.lines.size(), 2u);
                    if (shown.elided()) {
                        EXPECT_EQ(shown.lines.size(), 2u) << "a cut name has its two lines";
                    }
                    for (const DrawnName::Line& line : shown.lines) {
                        EXPECT_TRUE(letters(name).contains(letters(line.text)))
                            << "\"" << line.text.toStdString() << "\" is a piece of the name";
                        EXPECT_TRUE(card.adjusted(2, 0, -2, 0).contains(line.box)) << "inside the card";
                    }
                    cards.push_back({name, shown});
                }
                for (const Card& card : cards) {
                    for (const Card& other : cards) {
                        if (&card == &other) continue;
                        EXPECT_NE(card.drawn.text(), other.drawn.text())
                            << card.name.toStdString() << " and " << other.name.toStdString()
                            << " draw the same name";
                        if (card.drawn.elided()) {
                            EXPECT_FALSE(letters(other.name).startsWith(letters(card.drawn.text())))
                                << card.name.toStdString() << " shows \"" << card.drawn.text().toStdString()
                                << "\", the start of " << other.name.toStdString();
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
