#pragma once

#include <cstddef>
#include <vector>

namespace kv::catalog_paging {

// The product grid shows twelve tiles a page.
inline constexpr int kItemsPerPage = 12;
// At most this many page dots; with more pages they slide along with the current page.
inline constexpr int kMaxDots = 7;

// ceil(items / perPage): 0 items give 0 pages.
int pageCount(std::size_t items, int perPage = kItemsPerPage);

// One dot under the grid: the page it stands for, or a blank place (a page beyond the last).
struct PageDot {
    int page = 0;
    bool blank = false;
    bool current = false;

    bool operator==(const PageDot&) const = default;
};

// The pager under the grid for a list of `items` with `currentPage` shown: it shows only when there
// is more than one page; previous and next are enabled while there is a page on that side. The dots
// are min(pages, 7); past page 3 of more than 7 pages they slide so that the current page is the
// fourth dot, and the places after the last page stay blank.
struct PagerView {
    bool visible = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
    std::vector<PageDot> dots;

    bool operator==(const PagerView&) const = default;
};
PagerView pagerFor(std::size_t items, int currentPage, int perPage = kItemsPerPage);

// How the grid reaches `target` from `current`: that many single-page steps, forward or back (none
// for the current page).
struct PageSteps {
    int count = 0;
    bool forward = true;

    bool operator==(const PageSteps&) const = default;
};
PageSteps stepsToPage(int target, int current);

}  // namespace kv::catalog_paging
