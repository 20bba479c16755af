/*
 * Computes what the pager shows from the item count and the current page, keeping no state between
 * calls. Pages count from 0.
 */
#include "features/catalog/presentation/logic/page_dots.h"

#include <algorithm>
#include <cstdlib>

namespace kv::catalog_paging {

int pageCount(std::size_t items, int perPage) {
    // Keeps the division below from dividing by zero.
    if (perPage <= 0) return 0;
    const std::size_t size = static_cast<std::size_t>(perPage);
    // Rounds up in integers: 13 items at 12 a page give (13 + 11) / 12 = 2.
    return static_cast<int>((items + size - 1) / size);
}

PagerView pagerFor(std::size_t items, int currentPage, int perPage) {
    const int pages = pageCount(items, perPage);
    PagerView view;
    view.visible = pages > 1;
    view.previousEnabled = currentPage > 0;
    view.nextEnabled = currentPage < pages - 1;
    const int dots = std::min(pages, kMaxDots);
    const bool sliding = pages > kMaxDots && currentPage > 3;
    view.dots.reserve(static_cast<std::size_t>(dots));
    for (int i = 0; i < dots; ++i) {
        // With 10 pages and page 8 current, the dots stand for 5 to 11, and 10 and 11 are blank.
        const int page = sliding ? currentPage - 3 + i : i;
        view.dots.push_back({.page = page, .blank = page >= pages, .current = page == currentPage});
    }
    return view;
}

PageSteps stepsToPage(int target, int current) {
    return {.count = std::abs(target - current), .forward = target > current};
}

}  // namespace kv::catalog_paging
