#pragma once

// The body of a document as a flow of pieces placed one under the other and carried over pages.
// Blocks cut themselves into pieces that are never split (a table row, a line of notes, a card row);
// a piece can ask to stay on the page of the next one (a section's title with its first row), and
// the blank space between blocks is dropped at the top of a page. Framed bodies (sections) keep
// their frame on every page they run over.

#include <QColor>
#include <QRectF>

#include <functional>
#include <vector>

#include "features/documents/domain/pdf/pdf_canvas.h"

namespace kv::pdf {

struct Piece {
    double height = 0;
    double indent = 0;  // from the leading edge of the body
    double width = 0;
    // Paints the piece in its logical rectangle on the page.
    std::function<void(Canvas&, const QRectF&)> paint;
    bool keepWithNext = false;
    bool spacing = false;  // blank space between blocks
    int frame = -1;        // index into the flow's frames, or -1
};

// The outline of a framed body: its border and its bottom corners, drawn around the part of the
// body on each page (square where the body is cut by a page end).
struct PieceFrame {
    QColor border;
    double radius = 0;
    double indent = 0;  // the frame's own place across the body
    double width = 0;
    int first = 0;  // its first and last piece
    int last = -1;
};

class Flow {
public:
    Flow(const LayoutContext& context, double width);

    const LayoutContext& context() const { return *context_; }
    double width() const { return width_; }

    // Blank space between blocks.
    void space(double height);
    // A piece across the full width.
    void piece(double height, std::function<void(Canvas&, const QRectF&)> paint, bool keepWithNext = false);
    // A block that is never split, placed in the width by `align`.
    void box(const Box& box, Align align = Align::Leading, bool keepWithNext = false);
    // A body `insetX` narrower on each side and `padY` below its top and above its end, in a frame of
    // the given border with rounded bottom corners. The body itself adds no frames.
    void framed(const std::function<void(Flow&)>& body, double insetX, double padY, const QColor& border,
                double radius);
    // The last piece added stays with whatever comes next.
    void keepLastWithNext();

    const std::vector<Piece>& pieces() const { return pieces_; }
    const std::vector<PieceFrame>& frames() const { return frames_; }

private:
    const LayoutContext* context_;
    double width_;
    std::vector<Piece> pieces_;
    std::vector<PieceFrame> frames_;
};

// Where a piece lands: its page and its top within the page's body.
struct Placement {
    int page = 0;
    double y = 0;
};

// Carries the pieces over pages of `bodyHeight`: a run of pieces kept together starts a new page when
// it does not fit on the rest of the current one; a run taller than a whole page lets its first piece
// go alone (the rest is judged again), and a single piece taller than a page gets a page of its own
// (its overflow is cut by the page). Spacing at the top of a page is dropped (its placement page
// is -1).
std::vector<Placement> paginate(const std::vector<Piece>& pieces, double bodyHeight, int* pageCount);

// Paints the pieces of one page, `top` being the top of the body on the page, then the frames around
// their parts on this page.
void paintPage(Canvas& canvas, const Flow& flow, const std::vector<Placement>& placements, int page,
               double top);

}  // namespace kv::pdf
