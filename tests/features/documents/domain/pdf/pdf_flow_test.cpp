/*
 * Feeds lists of piece heights to paginate and compares the page and the top edge it gives each
 * piece. The cases are rows of a table, turned by pieces into the type paginate takes. No PDF is
 * built, so the numbers can be checked by hand against a page 100 high.
 */
#include <gtest/gtest.h>

#include <vector>

#include "features/documents/domain/pdf/pdf_flow.h"

// How pieces are carried over pages: runs kept together, spacing dropped at the top of a page, and
// what happens to blocks taller than a page.

namespace kv::pdf {
namespace {

// The defaults let an ordinary piece be written as its height alone, such as {40}.
struct P {
    double height;
    bool keep = false;
    bool spacing = false;
};

std::vector<Piece> pieces(const std::vector<P>& list) {
    std::vector<Piece> out;
    for (const P& p : list) out.push_back({.height = p.height, .keepWithNext = p.keep, .spacing = p.spacing});
    return out;
}

struct Case {
    const char* name;
    std::vector<P> pieces;
    std::vector<int> pages;  // expected page of each piece (-1: dropped spacing)
    std::vector<double> tops;
};

TEST(PdfFlow, PiecesAreCarriedOverPages) {
    const double pageHeight = 100;
    // Two cases worked through: 70 + 20 + 20 = 110 does not fit, so the title moves along with its
    // row although it would end at 90 by itself. In the long run, 40 + 40 + 40 = 120 exceeds a
    // page, so its first piece stays at 10 and the other two, 80 together, open the next page.
    const std::vector<Case> cases = {
        {"fits on one page", {{40}, {10, false, true}, {50}}, {0, 0, 0}, {0, 40, 50}},
        {"a piece that does not fit starts the next page", {{60}, {50}}, {0, 1}, {0, 0}},
        {"spacing at the top of a page is dropped", {{95}, {10, false, true}, {30}}, {0, -1, 1}, {0, 0, 0}},
        {"a title stays with its first row", {{70}, {20, true}, {20}}, {0, 1, 1}, {0, 0, 20}},
        {"a run longer than a page gives up its first piece, the rest stays together",
         {{10}, {40, true}, {40, true}, {40}},
         {0, 0, 1, 1},
         {0, 10, 0, 40}},
        {"a piece taller than a page gets a page of its own", {{30}, {150}, {30}}, {0, 1, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        int count = 0;
        const std::vector<Placement> placed = paginate(pieces(c.pieces), pageHeight, &count);
        ASSERT_EQ(placed.size(), c.pages.size()) << c.name;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].page, c.pages[i]) << c.name << ", piece " << i;
            // Dropped spacing has no position, so its entry in tops is just a filler.
            if (placed[i].page >= 0) {
                EXPECT_DOUBLE_EQ(placed[i].y, c.tops[i]) << c.name << ", piece " << i;
            }
        }
        EXPECT_EQ(count, *std::max_element(c.pages.begin(), c.pages.end()) + 1) << c.name;
    }
}

TEST(PdfFlow, AnEmptyBodyIsOnePage) {
    // Starts at 0 so that the 1 below must come from paginate.
    int count = 0;
    EXPECT_TRUE(paginate({}, 100, &count).empty());
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace kv::pdf
