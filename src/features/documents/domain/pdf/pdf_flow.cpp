/*
 * Collects the body of a document as pieces, decides which page each one lands on, and paints one
 * page at a time. A Flow is filled first, paginate then turns its pieces into placements, and
 * paintPage reads both by the same index, so the flow must not change between the two calls.
 */
#include "features/documents/domain/pdf/pdf_flow.h"

#include <algorithm>
#include <utility>

namespace kv::pdf {

// Keeps only the address of `context`, which must outlive the flow.
Flow::Flow(const LayoutContext& context, double width) : context_(&context), width_(width) {}

void Flow::space(double height) {
    pieces_.push_back({.height = height, .width = width_, .paint = {}, .spacing = true});
}

void Flow::piece(double height, std::function<void(Canvas&, const QRectF&)> paint, bool keepWithNext) {
    pieces_.push_back(
        {.height = height, .width = width_, .paint = std::move(paint), .keepWithNext = keepWithNext});
}

void Flow::box(const Box& box, Align align, bool keepWithNext) {
    double x = 0;
    if (align == Align::Center) x = (width_ - box.width) / 2;
    if (align == Align::Trailing) x = width_ - box.width;
    // The box is captured by value because painting happens after this call. In a width of 500, a
    // box of 120 is centred at x 190 and trails at 380.
    piece(
        box.height,
        [box, x](Canvas& canvas, const QRectF& r) { box.paint(canvas, r.topLeft() + QPointF(x, 0)); },
        keepWithNext);
}

void Flow::framed(const std::function<void(Flow&)>& body, double insetX, double padY, const QColor& border,
                  double radius) {
    // The body is laid out in a narrower flow of its own, then its pieces are moved in by
    // `insetX`. An empty body without padding leaves `last` below `first`, and paintPage draws no
    // frame for it.
    Flow inner(*context_, width_ - 2 * insetX);
    body(inner);
    const int id = static_cast<int>(frames_.size());
    const int first = static_cast<int>(pieces_.size());
    if (padY > 0) pieces_.push_back({.height = padY, .width = width_, .paint = {}, .keepWithNext = true});
    for (Piece p : inner.pieces_) {
        p.indent += insetX;
        p.spacing = false;  // blank space inside a frame belongs to it
        pieces_.push_back(std::move(p));
    }
    if (padY > 0) {
        // Keeps the bottom padding from landing alone on a new page.
        keepLastWithNext();
        pieces_.push_back({.height = padY, .width = width_, .paint = {}});
    }
    for (std::size_t i = static_cast<std::size_t>(first); i < pieces_.size(); ++i) pieces_[i].frame = id;
    frames_.push_back({.border = border,
                       .radius = radius,
                       .indent = 0,
                       .width = width_,
                       .first = first,
                       .last = static_cast<int>(pieces_.size()) - 1});
}

void Flow::keepLastWithNext() {
    if (!pieces_.empty()) pieces_.back().keepWithNext = true;
}

std::vector<Placement> paginate(const std::vector<Piece>& pieces, double bodyHeight, int* pageCount) {
    std::vector<Placement> placements(pieces.size(), Placement{-1, 0});
    int page = 0;
    double y = 0;
    const std::size_t count = pieces.size();
    std::size_t i = 0;
    while (i < count) {
        if (pieces[i].spacing) {
            // Space that does not fit is dropped without turning the page.
            if (y > 0 && y + pieces[i].height <= bodyHeight) {
                placements[i] = {page, y};
                y += pieces[i].height;
            }
            ++i;
            continue;
        }
        // The run of pieces that stay together: up to the first one that does not keep with the next.
        std::size_t end = i;
        double runHeight = pieces[i].height;
        while (end + 1 < count && pieces[end].keepWithNext && !pieces[end + 1].spacing) {
            ++end;
            runHeight += pieces[end].height;
        }
        if (runHeight > bodyHeight) {  // taller than a page: placed piece by piece
            end = i;
            runHeight = pieces[i].height;
        }
        // With a body of 100 and y at 80, a title of 15 kept with a row of 20 would reach 115, so
        // both move on. At y 0 the page is never turned, so an oversized piece causes no empty
        // page.
        if (y > 0 && y + runHeight > bodyHeight) {
            ++page;
            y = 0;
        }
        for (std::size_t k = i; k <= end; ++k) {
            placements[k] = {page, y};
            y += pieces[k].height;
        }
        i = end + 1;
    }
    // No pieces still make one page.
    if (pageCount) *pageCount = page + 1;
    return placements;
}

void paintPage(Canvas& canvas, const Flow& flow, const std::vector<Placement>& placements, int page,
               double top) {
    const std::vector<Piece>& pieces = flow.pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (placements[i].page != page || !pieces[i].paint) continue;
        const Piece& p = pieces[i];
        p.paint(canvas, QRectF(p.indent, top + placements[i].y, p.width, p.height));
    }
    for (const PieceFrame& frame : flow.frames()) {
        double from = -1;
        double to = -1;
        bool endsHere = false;
        // Padding pieces paint nothing but count here, so the outline includes them.
        for (int i = frame.first; i <= frame.last; ++i) {
            const Placement& at = placements[static_cast<std::size_t>(i)];
            if (at.page != page) continue;
            if (from < 0) from = at.y;
            to = at.y + pieces[static_cast<std::size_t>(i)].height;
            endsHere = i == frame.last;
        }
        if (from < 0) continue;
        // If pieces 3 to 5 are on this page and 6 to 8 on the next, the corners stay square here
        // and are rounded there.
        const double r = endsHere ? frame.radius : 0;
        canvas.box(QRectF(frame.indent, top + from, frame.width, to - from), Canvas::Corners::bottom(r),
                   QColor(), frame.border);
    }
}

}  // namespace kv::pdf
