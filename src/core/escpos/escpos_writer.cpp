/*
 * Builds one print job as bytes in a single growing buffer. Text lines and rows encode their
 * strings before they append anything, so a character that cannot be encoded leaves the buffer as
 * it was. Each piece is then written as a position, a style and its bytes, with LF closing the
 * line. The remembered alignment and emphasis must match what the buffer last sent, so changes to
 * either go through setStyle.
 */
#include "core/escpos/escpos_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/escpos/latin1_encoder.h"

namespace kv::escpos {

namespace {

constexpr char ESC = 0x1B;
constexpr char FS = 0x1C;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;
constexpr int kGridUnits = 12;
constexpr int kColumnGap = 5;

char alignDigit(Align align) {
    switch (align) {
        case Align::left:
            return '0';
        case Align::center:
            return '1';
        case Align::right:
            return '2';
    }
    return '0';
}

// Low byte first, as the printer reads its two-byte numbers: 576 (0x0240) goes out as 0x40, 0x02.
void appendWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

EscPosWriter::EscPosWriter(Paper paper) : paper_(paper) {
    out_.reserve(4096);
}

void EscPosWriter::setStyle(Align align, bool bold) {
    if (align != align_) {
        out_.append(ESC).append('a').append(alignDigit(align));
        align_ = align;
    }
    if (bold != bold_) {
        out_.append(ESC).append('E').append(static_cast<char>(bold ? 1 : 0));
        bold_ = bold;
    }
    out_.append(FS).append('.');
}

void EscPosWriter::position(int x) {
    out_.append(ESC).append('$');
    appendWord(out_, std::max(0, x));
}

void EscPosWriter::text(const QString& text, Align align, bool bold) {
    const QByteArray encoded = encodeLatin1(text);
    position(0);
    setStyle(align, bold);
    out_.append(encoded);
    out_.append(LF);
}

EscPosWriter::ColumnSpan EscPosWriter::columnSpan(int firstUnit, int units) const {
    const double w = dotWidth();
    // Two 6-unit columns on 384 dots: the first runs from 0 to 192 - 1 - 5 = 186, the second from
    // 191 to 378, and each holds 15 characters.
    auto x = [w](int c) { return c == 0 ? 0.0 : w * c / kGridUnits - 1; };
    ColumnSpan span;
    span.start = static_cast<int>(std::lround(x(firstUnit)));
    span.end = static_cast<int>(std::lround(x(firstUnit + units) - kColumnGap));
    span.capacity = std::max(0, (span.end - span.start) / kCharWidthDots);
    return span;
}

void EscPosWriter::row(const std::vector<Column>& columns) {
    struct Pending {
        ColumnSpan span;
        bool alignRight;
        bool bold;
        QByteArray rest;
    };
    std::vector<Pending> pending;
    pending.reserve(columns.size());
    int unit = 0;
    for (const auto& column : columns) {
        if (column.units <= 0 || unit + column.units > kGridUnits) {
            throw std::invalid_argument("row columns must fit the 12-unit grid");
        }
        pending.push_back(
            {columnSpan(unit, column.units), column.alignRight, column.bold, encodeLatin1(column.text)});
        unit += column.units;
    }

    // The first pass always runs, so empty columns still give one line feed. Even a single unit on
    // the narrow paper holds 2 characters, so every pass shortens the remaining text and the loop
    // ends.
    bool more = true;
    while (more) {
        more = false;
        for (auto& column : pending) {
            const qsizetype n = std::min<qsizetype>(column.rest.size(), column.span.capacity);
            // Recomputed for each pass from the characters it prints: with an end at 378, five
            // characters start at 378 - 60 = 318.
            const int x = column.alignRight ? column.span.end - kCharWidthDots * static_cast<int>(n)
                                            : column.span.start;
            position(x);
            setStyle(column.alignRight ? Align::right : Align::left, column.bold);
            out_.append(column.rest.constData(), n);
            column.rest.remove(0, n);
            more = more || !column.rest.isEmpty();
        }
        out_.append(LF);
    }
}

void EscPosWriter::rule(char ch) {
    position(0);
    setStyle(Align::left, false);
    out_.append(QByteArray(charsPerLine(), ch));
    out_.append(LF);
}

void EscPosWriter::image(const RasterImage& image) {
    if (image.isNull()) return;
    setStyle(Align::center, false);
    out_.append(GS).append('v').append('0').append('\0');
    appendWord(out_, image.bytesPerRow());
    appendWord(out_, image.height);
    out_.append(image.dots);
}

void EscPosWriter::feed(int lines) {
    // The count travels as one byte, so a larger number is held at 255 instead of wrapping round.
    out_.append(ESC).append('d').append(static_cast<char>(std::clamp(lines, 0, 255)));
}

void EscPosWriter::cut() {
    out_.append(QByteArray(5, LF));
    out_.append(GS).append('V').append('0');
}

}  // namespace kv::escpos
