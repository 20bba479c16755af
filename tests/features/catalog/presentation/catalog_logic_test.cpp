// The catalogue's logic on the selling screen without widgets: the grid's pages and dots, the weight
// dialog's running weight, the scanner's key timing and how a scanned code finds its product, what a
// tap on a card does, and where a card puts its parts.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "fake_clock.h"
#include "features/catalog/presentation/logic/barcode_scan.h"
#include "features/catalog/presentation/logic/card_layout.h"
#include "features/catalog/presentation/logic/page_dots.h"
#include "features/catalog/presentation/logic/product_choice.h"
#include "features/catalog/presentation/logic/weight_total.h"
#include "memory_catalog_source.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

// ---- Pages and dots --------------------------------------------------------------------------

struct DotsCase {
    const char* name;
    std::size_t items;
    int page;
    bool visible;
    std::vector<int> dotPages;  // -1: a blank place
    int wideDot;                // the position of the current page's dot, -1 when none is shown
};

TEST(PageDots, WindowOfAtMostSevenDots) {
    const DotsCase cases[] = {
        {"no products: no pager", 0, 0, false, {}, -1},
        {"12 products: one page, no pager", 12, 0, false, {0}, 0},
        {"13 products: two pages", 13, 1, true, {0, 1}, 1},
        {"7 pages, any page: dots 0 to 6", 7 * 12, 5, true, {0, 1, 2, 3, 4, 5, 6}, 5},
        {"30 pages at page 3: no sliding yet", 30 * 12, 3, true, {0, 1, 2, 3, 4, 5, 6}, 3},
        {"30 pages at page 10: dots 7 to 13", 30 * 12, 10, true, {7, 8, 9, 10, 11, 12, 13}, 3},
        {"30 pages at the last page", 30 * 12, 29, true, {26, 27, 28, 29, -1, -1, -1}, 3},
        {"10 pages at page 8: dots 5 to 9 and two blanks", 10 * 12, 8, true, {5, 6, 7, 8, 9, -1, -1}, 3},
        {"8 pages at page 4: one blank", 8 * 12, 4, true, {1, 2, 3, 4, 5, 6, 7}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = catalog_paging::pagerFor(c.items, c.page);
        EXPECT_EQ(view.visible, c.visible);
        if (!c.visible) continue;
        std::vector<int> pages;
        int wide = -1;
        for (std::size_t i = 0; i < view.dots.size(); ++i) {
            pages.push_back(view.dots[i].blank ? -1 : view.dots[i].page);
            if (view.dots[i].current) {
                EXPECT_EQ(wide, -1) << "one wide dot";
                wide = static_cast<int>(i);
            }
        }
        EXPECT_EQ(pages, c.dotPages);
        EXPECT_EQ(wide, c.wideDot);
    }
}

TEST(PageDots, PageCountAndButtons) {
    EXPECT_EQ(catalog_paging::pageCount(0), 0);
    EXPECT_EQ(catalog_paging::pageCount(12), 1);
    EXPECT_EQ(catalog_paging::pageCount(13), 2);
    EXPECT_EQ(catalog_paging::pageCount(100'000), 8334);

    const auto first = catalog_paging::pagerFor(13, 0);
    EXPECT_FALSE(first.previousEnabled);
    EXPECT_TRUE(first.nextEnabled);
    const auto last = catalog_paging::pagerFor(13, 1);
    EXPECT_TRUE(last.previousEnabled);
    EXPECT_FALSE(last.nextEnabled);
}

TEST(PageDots, TappingADotStepsOnePageAtATime) {
    using catalog_paging::PageSteps;
    EXPECT_EQ(catalog_paging::stepsToPage(13, 10), (PageSteps{3, true}));
    EXPECT_EQ(catalog_paging::stepsToPage(7, 10), (PageSteps{3, false}));
    EXPECT_EQ(catalog_paging::stepsToPage(10, 10).count, 0);
}

// ---- The weight dialog's running weight ------------------------------------------------------

TEST(WeightTotal, SumsInGramsAndShowsThreeDecimals) {
    struct Case {
        const char* name;
        std::vector<int> presses;  // grams; 0 is "C"
        QString shown;
        double returned;
        bool confirmable;
    };
    const Case cases[] = {
        {"nothing yet", {}, "0.000", 0, false},
        {"three times +100g", {100, 100, 100}, "0.300", 0.3, true},
        {"+1kg then +250g", {1000, 250}, "1.250", 1.25, true},
        {"+50g", {50}, "0.050", 0.05, true},
        {"+5kg then C", {5000, 0}, "0.000", 0, false},
        {"C then +200g", {0, 200}, "0.200", 0.2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeightTotal total;
        for (int grams : c.presses) {
            if (grams == 0) {
                total.clear();
            } else {
                total.add(grams);
            }
        }
        EXPECT_EQ(total.display(), c.shown);
        EXPECT_EQ(total.kilograms(), c.returned);  // exactly the value shown, no rounding error
        EXPECT_EQ(total.canConfirm(), c.confirmable);
    }

    WeightTotal many;
    for (int i = 0; i < 120; ++i) many.add(WeightTotal::kTenKilograms.grams);
    EXPECT_EQ(many.display(), "1200.000");
    EXPECT_EQ(many.kilograms(), 1200.0);
}

TEST(WeightTotal, ThePresetSteps) {
    std::vector<int> grams;
    for (const auto& step : WeightTotal::kPresets) grams.push_back(step.grams);
    EXPECT_EQ(grams, (std::vector<int>{50, 100, 200, 250, 500, 1000, 2000, 5000}));
    EXPECT_STREQ(WeightTotal::kPresets.front().label, "+50g");
    EXPECT_STREQ(WeightTotal::kPresets.back().label, "+5kg");
}

// ---- The scanner's key timing ----------------------------------------------------------------

struct Key {
    std::chrono::milliseconds after;  // since the previous key (or since the buffer was made)
    ScanBuffer::Key key;
    QString text;
    // When the window system says the key was typed (0: the key carries no time).
    quint64 typedAt = 0;
};

std::vector<QString> feed(const std::vector<Key>& keys) {
    auto clock = std::make_shared<test::FakeClock>();
    ScanBuffer buffer(clock);
    std::vector<QString> submitted;
    for (const auto& k : keys) {
        clock->advance(k.after);
        if (auto code = buffer.keyDown(k.key, k.text, k.typedAt)) submitted.push_back(*code);
    }
    return submitted;
}

Key ch(std::chrono::milliseconds after, const char* text) {
    return {after, ScanBuffer::Key::other, QString::fromUtf8(text)};
}
Key enter(std::chrono::milliseconds after) {
    return {after, ScanBuffer::Key::mainEnter, QStringLiteral("\r")};
}
// The same key, typed at `typedAt` by the window system's clock.
Key at(quint64 typedAt, Key key) {
    key.typedAt = typedAt;
    return key;
}

TEST(ScanBuffer, GathersKeysTypedAtMost200msApart) {
    using K = ScanBuffer::Key;
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::vector<QString> submitted;
    };
    const Case cases[] = {
        {"a fast scan and Enter", {ch(5ms, "6"), ch(20ms, "1"), ch(20ms, "1"), enter(20ms)}, {"611"}},
        {"200 ms apart is kept", {ch(0ms, "4"), ch(200ms, "2"), enter(200ms)}, {"42"}},
        {"201 ms drops what came before", {ch(0ms, "4"), ch(201ms, "2"), enter(10ms)}, {"2"}},
        {"Enter 201 ms after the last key submits nothing", {ch(0ms, "4"), ch(10ms, "2"), enter(201ms)}, {}},
        {"Enter with nothing gathered", {enter(10ms), enter(10ms)}, {}},
        {"the number pad's Enter does not submit",
         {ch(0ms, "4"), ch(10ms, "2"), {10ms, K::other, QStringLiteral("\r")}, enter(10ms)},
         {"42"}},
        {"keys without text or with a longer text add nothing",
         {ch(0ms, "4"),
          {10ms, K::other, {}},
          {10ms, K::other, QStringLiteral("ab")},
          ch(10ms, "2"),
          enter(10ms)},
         {"42"}},
        {"control characters add nothing",
         {ch(0ms, "4"), ch(10ms, "\t"), ch(10ms, "\b"), enter(10ms)},
         {"4"}},
        {"two scans in a row",
         {ch(0ms, "1"), enter(10ms), ch(10ms, "2"), ch(10ms, "3"), enter(10ms)},
         {"1", "23"}},
        {"a slow first key after the buffer was made still counts", {ch(5000ms, "7"), enter(50ms)}, {"7"}},
        // Keys that say when they were typed are judged by that, however late they arrive.
        {"typed 20 ms apart, arriving 300 ms apart",
         {at(1000, ch(0ms, "4")), at(1020, ch(300ms, "2")), at(1040, enter(300ms))},
         {"42"}},
        {"typed 300 ms apart, arriving together",
         {at(1000, ch(0ms, "4")), at(1300, ch(0ms, "2")), at(1600, enter(0ms))},
         {}},
        {"typed 200 ms apart is kept",
         {at(1000, ch(0ms, "4")), at(1200, ch(0ms, "2")), at(1400, enter(0ms))},
         {"42"}},
        {"typed 201 ms apart drops what came before",
         {at(1000, ch(0ms, "4")), at(1201, ch(0ms, "2")), at(1210, enter(0ms))},
         {"2"}},
        // Where either key carries no time, or their times run backwards (the window system's clock
        // came round), their arrivals decide.
        {"after a key without a time",
         {ch(0ms, "4"), at(1020, ch(300ms, "2")), at(1040, enter(20ms))},
         {"2"}},
        {"a time before the previous key's",
         {at(5000, ch(0ms, "4")), at(20, ch(20ms, "2")), at(40, enter(20ms))},
         {"42"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(feed(c.keys), c.submitted);
    }
}

// ---- Finding what a code names -----------------------------------------------------------------

ProductVariant variant(std::int64_t id, const char* sku, std::optional<QString> barcode = {}) {
    return {.id = id, .productId = id / 10, .sku = sku, .barcode = std::move(barcode), .price = 20};
}

Product product(std::int64_t id, const char* en, const char* sku, std::optional<QString> barcode = {},
                std::vector<ProductVariant> variants = {}) {
    Product p{
        .id = id, .sku = sku, .barcode = std::move(barcode), .price = 10, .variants = std::move(variants)};
    if (en) p.name = Json{{"en", en}, {"ar", "منتج"}};
    return p;
}

// Codes are found as the stored catalogue finds them (MemoryCatalogSource); what is tested here is
// the scan's own part: the key a scale label names, the key as it is before the key without its
// leading zeros, the variant chosen, the quantity, the price and the notice.
class ScanLookup : public ::testing::Test {
protected:
    std::shared_ptr<test::MemoryCatalogSource> source = std::make_shared<test::MemoryCatalogSource>();
    CodeLookup lookup = [s = source](const QString& code) { return s->findByCode(code); };

    void SetUp() override {
        source->products = {
            product(
                1, "Tea", "TEA", QStringLiteral("6111000000017"),
                {variant(11, "TEA-S", QStringLiteral("777")), variant(12, "TEA-L", QStringLiteral("42"))}),
            product(2, "Saffron", "42"),
            product(3, "Dates", "00000"),
            product(4, "Zeros", "0"),
            product(5, "Shirt", "SHIRT", std::nullopt,
                    {variant(51, "SHIRT-M", QStringLiteral("SHIRT")),
                     variant(52, "SHIRT-L", QStringLiteral("555"))}),
            product(6, "Olives", "olv", QStringLiteral("00777")),
            product(7, nullptr, "FR-ONLY"),
        };
    }

    std::optional<std::pair<std::int64_t, std::int64_t>> find(const char* code) {
        const ScanOutcome outcome = resolveScan(QString::fromUtf8(code), {}, lookup);
        if (!outcome.added()) return std::nullopt;
        return std::pair{outcome.addition->product.id,
                         outcome.addition->variant ? outcome.addition->variant->id : 0};
    }
};

TEST_F(ScanLookup, TheCodeAsItIsThenWithoutLeadingZeros) {
    struct Case {
        const char* code;
        std::optional<std::pair<std::int64_t, std::int64_t>> found;  // product id, variant id (0: none)
        int lookups;
    };
    const Case cases[] = {
        {"6111000000017", std::pair{1, 0}, 1},  // a product's barcode
        {"TEA", std::pair{1, 0}, 1},            // a product's sku
        {"777", std::pair{1, 11}, 1},           // a variant's barcode
        {"TEA-L", std::pair{1, 12}, 1},         // a variant's sku
        {"42", std::pair{1, 12}, 1},            // a variant's barcode before a product's sku
        {"0042", std::pair{1, 12}, 2},          // leading zeros stripped when the code finds nothing
        {"00777", std::pair{6, 0}, 1},          // the code as it is before the stripped one
        {"555", std::pair{5, 52}, 1},
        {"00000", std::pair{3, 0}, 1},  // only zeros: only an exact sku or barcode
        {"000", std::nullopt, 1},       // nothing left once stripped: one lookup
        {"0", std::pair{4, 0}, 1},
        {"tea", std::nullopt, 1},  // case counts
        {"unknown", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        source->lookups = 0;
        EXPECT_EQ(find(c.code), c.found);
        EXPECT_EQ(source->lookups, c.lookups);
    }
    EXPECT_EQ(withoutLeadingZeros(QStringLiteral("000120")), "120");
    EXPECT_EQ(withoutLeadingZeros(QStringLiteral("000")), "");
}

TEST_F(ScanLookup, AScaleBarcodeAddsItsWeight) {
    // Default layout: 21, product code 00042, weight 01234 (1.234 kg), a check digit.
    source->products.erase(source->products.begin());  // Saffron (sku "42") is then what "42" names
    const ScanOutcome outcome = resolveScan(QStringLiteral("2100042012345"), {}, lookup);
    ASSERT_TRUE(outcome.added());
    EXPECT_EQ(outcome.addition->product.id, 2);
    EXPECT_FALSE(outcome.addition->variant);
    EXPECT_DOUBLE_EQ(outcome.addition->quantity, 1.234);
    EXPECT_FALSE(outcome.addition->overridePrice);
    EXPECT_EQ(outcome.notice, QStringLiteral("Added Saffron · 1.234 kg"));
    EXPECT_EQ(outcome.noticeDuration, 1s);
}

TEST_F(ScanLookup, APriceBarcodeAddsOneAtItsPrice) {
    ScaleProfile priced = ScaleProfile::defaultProfile();
    priced.barcodeConfig =
        ScaleConfig{.prefix = QStringLiteral("22"), .decimals = 2, .valueType = ScaleValueType::price};
    source->products.erase(source->products.begin());
    const ScanOutcome outcome = resolveScan(QStringLiteral("2200042012506"), {priced}, lookup);
    ASSERT_TRUE(outcome.added());
    EXPECT_EQ(outcome.addition->product.id, 2);
    EXPECT_DOUBLE_EQ(outcome.addition->quantity, 1.0);
    ASSERT_TRUE(outcome.addition->overridePrice);
    EXPECT_DOUBLE_EQ(*outcome.addition->overridePrice, 12.5);
    EXPECT_EQ(outcome.notice, QStringLiteral("Added Saffron · 12.50 (price barcode)"));
}

TEST_F(ScanLookup, PlainCodesVariantsAndUnknownCodes) {
    const ScanOutcome plain = resolveScan(QStringLiteral("555"), {}, lookup);
    ASSERT_TRUE(plain.added());
    EXPECT_EQ(plain.addition->variant->id, 52);
    EXPECT_DOUBLE_EQ(plain.addition->quantity, 1.0);
    EXPECT_EQ(plain.notice, QStringLiteral("Added Shirt"));

    // The notice names the product in English, else in whatever language it has.
    EXPECT_EQ(resolveScan(QStringLiteral("FR-ONLY"), {}, lookup).notice, QStringLiteral("Added "));

    const ScanOutcome unknown = resolveScan(QStringLiteral("9999"), {}, lookup);
    EXPECT_FALSE(unknown.added());
    EXPECT_EQ(unknown.notice, QStringLiteral("Barcode 9999 not found"));
    EXPECT_EQ(unknown.noticeDuration, 4s);

    // A scale barcode whose product is unknown is reported as scanned.
    EXPECT_EQ(resolveScan(QStringLiteral("2199999012345"), {}, lookup).notice,
              QStringLiteral("Barcode 2199999012345 not found"));
    // Profiles of other scales do not read it: the whole code is looked up.
    ScaleProfile network = ScaleProfile::defaultProfile();
    network.connectionMode = ScaleConnectionMode::networkTcp;
    EXPECT_FALSE(resolveScan(QStringLiteral("2100042012345"), {network}, lookup).added());
    // An empty catalogue: nothing is found.
    source->products.clear();
    EXPECT_FALSE(resolveScan(QStringLiteral("TEA"), {}, lookup).added());
}

// ---- What a tap does, and the dialogs' texts -----------------------------------------------------

TEST(ProductChoice, TapRule) {
    using product_choice::TapAction;
    Product plain = product(1, "Tea", "TEA");
    Product weighed = plain;
    weighed.isWeighed = true;
    Product withVariants = plain;
    withVariants.variants = {variant(11, "TEA-S")};
    Product weighedWithVariants = withVariants;
    weighedWithVariants.isWeighed = true;
    EXPECT_EQ(product_choice::tapActionFor(plain), TapAction::addOne);
    EXPECT_EQ(product_choice::tapActionFor(weighed), TapAction::askWeight);
    EXPECT_EQ(product_choice::tapActionFor(withVariants), TapAction::chooseVariant);
    EXPECT_EQ(product_choice::tapActionFor(weighedWithVariants), TapAction::chooseVariant);
}

TEST(ProductChoice, DialogTexts) {
    ProductVariant sized = variant(1, "TS-L");
    sized.attributes = Json{{"size", "L"}, {"colour", "red"}, {"pack", 6}};
    EXPECT_EQ(product_choice::variantTitle(sized, 1), "size: L | colour: red | pack: 6");
    EXPECT_EQ(product_choice::variantTitle(variant(2, "TS"), 3), "Variant 3");
    ProductVariant empty = variant(3, "TS");
    empty.attributes = Json::object();
    EXPECT_EQ(product_choice::variantTitle(empty, 2), "Variant 2");
    EXPECT_EQ(product_choice::variantSubtitle(sized), "SKU: TS-L");

    Product french{.name = Json{{"fr", "Thé"}, {"ar", "شاي"}}};
    EXPECT_EQ(product_choice::variantDialogTitle(french), "Select Option");
    EXPECT_EQ(product_choice::weightDialogTitle(french), "Product");
    const Product english = product(1, "Tea", "TEA");
    EXPECT_EQ(product_choice::variantDialogTitle(english), "Tea");
    EXPECT_EQ(product_choice::weightDialogTitle(english), "Tea");
}

// ---- Where a card puts its parts ---------------------------------------------------------------

// Texts that measure `perPixel` times the font's pixel size (a price of about that many characters).
product_card::Measures measuresFor(qreal perPixel) {
    return {.priceWidth = [perPixel](qreal size) { return perPixel * size; },
            .priceHeight = [](qreal size) { return std::ceil(size * 1.35); }};
}

// The boxes of the name's lines as a card writes them from the start side: the last one narrower
// where the small plus square ends it.
std::vector<QRectF> nameLineBoxes(const product_card::Layout& layout, qreal lineHeight, bool rightToLeft) {
    std::vector<QRectF> boxes;
    for (int line = 0; line < layout.nameLines; ++line) {
        const qreal width = line == layout.nameLines - 1 ? layout.nameLastLineWidth : layout.name.width();
        boxes.emplace_back(rightToLeft ? layout.name.right() - width : layout.name.left(),
                           layout.name.top() + line * lineHeight, width, lineHeight);
    }
    return boxes;
}

// No part of the card's lower part runs into another or out of the card's padding, and they come
// in order: the picture, the name, the price.
void expectPartsApart(const product_card::Layout& layout, const QRectF& card, qreal lineHeight,
                      bool rightToLeft) {
    const QRectF inner = card.adjusted(product_card::kPad - 0.01, 0, -product_card::kPad + 0.01, 0.01);
    for (const QRectF& part : {layout.name, layout.price, layout.plus}) EXPECT_TRUE(inner.contains(part));
    EXPECT_FALSE(layout.price.intersects(layout.plus));
    EXPECT_FALSE(layout.price.intersects(layout.name));
    for (const QRectF& line : nameLineBoxes(layout, lineHeight, rightToLeft))
        EXPECT_FALSE(line.intersects(layout.plus)) << "a name line runs into the plus square";
    EXPECT_LE(layout.picture.bottom(), layout.name.top());
    EXPECT_LE(layout.picture.bottom(), layout.plus.top());
    EXPECT_LE(layout.name.bottom(), layout.price.top());
    EXPECT_EQ(layout.name.height(), layout.nameLines * lineHeight);
}

struct PriceCase {
    const char* name;
    QSizeF card;
    qreal pricePerPixel;
    bool rightToLeft;
    bool ownLine;
    qreal pixelSize;
    qreal typicalPrice = 0;  // the width of a price of the shop's usual length
};

// The price is never cut: beside the plus square while it fits there, else on its own line the whole
// width (the square beside the name), else smaller; the name gives way, and no part runs into another.
TEST(CardLayout, ThePriceKeepsItsWholeWidthAndTheNameGivesWay) {
    const PriceCase cases[] = {
        {"a large card: the price beside the square", {195, 250}, 4, false, false, 15},
        {"the same right to left", {195, 250}, 4, true, false, 15},
        {"a small card with a short price", {128, 150}, 2.5, false, false, 15},
        {"a small card: a long price takes its own line", {128, 150}, 5.5, false, true, 15},
        {"the same right to left", {128, 150}, 5.5, true, true, 15},
        {"a very long price is written smaller", {128, 150}, 8, false, true, 13},
        {"never below 11 px", {100, 140}, 12, false, true, 11},
        {"a short price where the usual ones take their own line takes it too",
         {128, 150},
         2.5,
         false,
         true,
         15,
         82},
        {"a usual price that fits beside the square leaves a short one there",
         {128, 150},
         2.5,
         false,
         false,
         15,
         60},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF card(QPointF(40, 30), c.card);
        product_card::Measures m = measuresFor(c.pricePerPixel);
        m.typicalPriceWidth = c.typicalPrice;
        const product_card::Layout layout = product_card::layoutCard(card, m, c.rightToLeft);
        EXPECT_EQ(layout.priceOnOwnLine, c.ownLine);
        EXPECT_EQ(layout.pricePixelSize, c.pixelSize);
        EXPECT_EQ(layout.nameLines, 2);
        if (c.pixelSize > product_card::kSmallestPricePixelSize) {
            EXPECT_GE(layout.price.width(), m.priceWidth(layout.pricePixelSize)) << "the price fits its line";
        }
        expectPartsApart(layout, card, m.nameLineHeight, c.rightToLeft);
        EXPECT_GE(layout.picture.height(), c.card.height() * 0.3) << "the picture keeps room";
        // The square at the end of the line, the price and the name from the start.
        const QRectF inner = card.adjusted(product_card::kPad - 0.01, 0, -product_card::kPad + 0.01, 0.01);
        if (c.rightToLeft) {
            EXPECT_NEAR(layout.plus.left(), inner.left() + 0.01, 0.02);
            EXPECT_GT(layout.name.right(), layout.plus.right());
        } else {
            EXPECT_NEAR(layout.plus.right(), inner.right() - 0.01, 0.02);
            EXPECT_EQ(layout.price.left(), layout.name.left());
        }
    }
}

// The name keeps its two lines on the cards of every window a till has (the 117 high card of a
// 1024 x 600 one, with the line heights the terminal's fonts give): the picture gives way, never
// below 30 parts of 100 of the card, the gaps growing tight, then the price leaving the large plus
// square for its own line. Only a card lower than any till gives keeps one line.
TEST(CardLayout, TheNameKeepsTwoLinesAndThePictureGivesWay) {
    struct Case {
        const char* name;
        QSizeF card;
        qreal pricePerPixel;
        bool rightToLeft;
        int nameLines;
        bool ownLine;
        qreal pictureShare = 0;  // when it keeps the whole of its share
    };
    const Case cases[] = {
        {"a large card: the picture keeps its share", {277, 277}, 5.5, false, 2, false, 0.55},
        {"a card of a 1366 x 768 window", {173, 173}, 5.5, false, 2, false},
        {"a card of a 1024 x 600 window, a price of its own line", {117, 117}, 5.5, false, 2, true},
        {"the same right to left", {117, 117}, 5.5, true, 2, true},
        {"a short price leaves the large square for the name", {117, 117}, 2.5, false, 2, true},
        {"the same right to left", {117, 117}, 2.5, true, 2, true},
        {"lower than any till's card: one line", {117, 80}, 5.5, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF card(QPointF(20, 10), c.card);
        product_card::Measures m = measuresFor(c.pricePerPixel);
        m.nameLineHeight = 20;
        const product_card::Layout layout = product_card::layoutCard(card, m, c.rightToLeft);
        EXPECT_EQ(layout.nameLines, c.nameLines);
        EXPECT_EQ(layout.priceOnOwnLine, c.ownLine);
        expectPartsApart(layout, card, m.nameLineHeight, c.rightToLeft);
        const qreal picture = layout.picture.bottom() - card.top();
        if (c.pictureShare > 0) {
            EXPECT_NEAR(picture, c.card.height() * c.pictureShare, 1);
        } else if (c.nameLines == 2) {
            EXPECT_GE(picture, c.card.height() * product_card::kLeastPictureShare);
            EXPECT_LT(picture, c.card.height() * product_card::kPictureShare) << "the picture gave way";
        }
        EXPECT_LE(layout.price.bottom(), card.bottom() - 8) << "the price keeps off the card's edge";
        if (layout.priceOnOwnLine && layout.nameLines == 2) {
            EXPECT_LT(layout.nameLastLineWidth, layout.name.width()) << "the square ends the last line";
            EXPECT_GE(layout.plus.top(), layout.name.top() + m.nameLineHeight) << "beside the last line";
        }
    }
}

struct BadgeCase {
    const char* name;
    qreal cardWidth;
    std::optional<qreal> weighedWidth, optionsWidth;  // in full
    bool weighedIconOnly, optionsIconOnly;
    qreal cardHeight = 0;  // 0: as the grid's tiles are, 0.8 as wide as high
};

// A badge shows its icon alone when its text would cover the picture (more than 45 % of its width or
// a third of its height) or run into the other badge; the wider one gives way first.
TEST(CardLayout, ABadgeThatWouldCoverThePictureShowsItsIconAlone) {
    const BadgeCase cases[] = {
        {"large card: both in full", 195, 40, 60, false, false},
        {"a short badge on a narrow card stays in full", 125, 40, {}, false, false, 180},
        {"a long weight badge on a small card: its icon", 125, 75, {}, true, false},
        {"each fits alone but not together: the wider gives way", 150, 62, 66, false, true},
        {"the same width: the weight badge gives way", 110, 45, 45, true, false, 180},
        {"a low picture (a square card of a small window): icons", 116, 40, 40, true, true, 116},
    };
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        product_card::Measures m = measuresFor(3);
        const QSizeF icon(21, 21);
        if (c.weighedWidth) {
            m.weighedBadge = QSizeF(*c.weighedWidth, 21);
            m.weighedIcon = icon;
        }
        if (c.optionsWidth) {
            m.optionsBadge = QSizeF(*c.optionsWidth, 21);
            m.optionsIcon = icon;
        }
        const QRectF card(0, 0, c.cardWidth, c.cardHeight > 0 ? c.cardHeight : c.cardWidth / 0.8);
        const product_card::Layout layout = product_card::layoutCard(card, m, false);
        ASSERT_EQ(layout.weighed.has_value(), c.weighedWidth.has_value());
        ASSERT_EQ(layout.options.has_value(), c.optionsWidth.has_value());
        if (layout.weighed) {
            EXPECT_EQ(layout.weighed->iconOnly, c.weighedIconOnly);
            EXPECT_EQ(layout.weighed->box.width(), c.weighedIconOnly ? 21 : *c.weighedWidth);
            EXPECT_EQ(layout.weighed->box.right(), card.right() - product_card::kBadgeInset);
            EXPECT_TRUE(layout.picture.contains(layout.weighed->box));
        }
        if (layout.options) {
            EXPECT_EQ(layout.options->iconOnly, c.optionsIconOnly);
            EXPECT_EQ(layout.options->box.left(), card.left() + product_card::kBadgeInset);
            EXPECT_TRUE(layout.picture.contains(layout.options->box));
        }
        if (layout.weighed && layout.options) {
            EXPECT_GE(layout.weighed->box.left() - layout.options->box.right(), product_card::kBadgeInset);
        }
    }
}

// The "Add" pill under the pointer sits at the picture's centre, inside it and clear of the badges:
// with its word where there is room, else its icon alone.
TEST(CardLayout, TheAddPillKeepsClearOfTheBadges) {
    struct Case {
        const char* name;
        QSizeF card;
        bool iconOnly;
    };
    const Case cases[] = {
        {"a large card", {195, 250}, false},
        {"a small square card", {116, 116}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        product_card::Measures m = measuresFor(3);
        m.weighedBadge = m.optionsBadge = QSizeF(40, 21);
        m.weighedIcon = m.optionsIcon = QSizeF(21, 21);
        m.addTextWidth = 28;
        const product_card::Layout layout =
            product_card::layoutCard(QRectF(QPointF(10, 10), c.card), m, false);
        EXPECT_EQ(layout.addPillIconOnly, c.iconOnly);
        EXPECT_TRUE(layout.picture.contains(layout.addPill));
        EXPECT_NEAR(layout.addPill.center().x(), layout.picture.center().x(), 0.01);
        EXPECT_FALSE(layout.addPill.intersects(layout.weighed->box));
        EXPECT_FALSE(layout.addPill.intersects(layout.options->box));
        if (c.iconOnly) {
            EXPECT_EQ(layout.addPill.width(), layout.addPill.height()) << "round";
        }
    }
}

}  // namespace
