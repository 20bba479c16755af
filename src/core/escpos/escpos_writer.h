#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "core/escpos/paper.h"
#include "core/escpos/raster_image.h"

namespace kv::escpos {

enum class Align { left, center, right };

// Writes the bytes of one ESC/POS job for a 58 mm or 80 mm thermal printer.
//
// The writer remembers the alignment and emphasis it last sent (left and off at the start, although
// nothing is sent to make them so) and sends ESC a / ESC E only when a piece of text or an image
// wants another one; FS . (leave Kanji mode) goes before every piece of text and every image.
// Character size, underline, fonts and code tables are never sent, nor ESC @: the job starts with
// its first line. Texts are encoded by encodeLatin1; a text it cannot encode throws EncodeError and
// the job is given up (nothing of it is ever returned by the callers).
class EscPosWriter {
public:
    explicit EscPosWriter(Paper paper);

    Paper paper() const { return paper_; }
    int dotWidth() const { return escpos::dotWidth(paper_); }
    int charsPerLine() const { return escpos::charsPerLine(paper_); }

    // One line of text at the left margin, aligned and emphasised as asked, then LF. A text longer
    // than the line is not wrapped here; the printer wraps it.
    void text(const QString& text, Align align = Align::left, bool bold = false);

    // One column of a row: `units` of the row's 12-unit grid, its text on the left or the right of
    // the column, bold or not.
    struct Column {
        QString text;
        int units = 6;
        bool alignRight = false;
        bool bold = false;
    };
    // A row of columns side by side, filling the 12 units from the left. On a paper of W dots, unit
    // c starts at x(c) = 0 for c = 0, else W * c / 12 - 1, and a column ends 5 dots before the next
    // one starts; it holds (end - start) / 12 characters. A left column starts at its start, a
    // right one at its end less 12 dots per character. Text that does not fit carries over to
    // continuation rows below, in the same column, until every column is written out; a column
    // with nothing left is written empty.
    void row(const std::vector<Column>& columns);

    // A line of the rule character across the paper (32 or 48 of them), left, no emphasis.
    void rule(char ch = '-');

    // A raster image (GS v 0, normal density), centred, with no line feed after it.
    void image(const RasterImage& image);

    // ESC d n: prints and feeds n lines.
    void feed(int lines);
    // Five LF to bring the last line past the blade, then GS V 0 (full cut).
    void cut();

    const QByteArray& bytes() const { return out_; }
    QByteArray takeBytes() { return std::move(out_); }

    // Where a column of the grid starts and ends, in dots, and how many characters it holds.
    struct ColumnSpan {
        int start = 0;
        int end = 0;
        int capacity = 0;
    };
    ColumnSpan columnSpan(int firstUnit, int units) const;

private:
    void setStyle(Align align, bool bold);
    void position(int x);

    Paper paper_;
    QByteArray out_;
    Align align_ = Align::left;
    bool bold_ = false;
};

}  // namespace kv::escpos
