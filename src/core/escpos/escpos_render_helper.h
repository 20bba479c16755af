#pragma once

#include <QImage>
#include <QString>
#include <QStringView>

namespace kv::escpos {

// The height of a painted line, in dots: one line of 24-pixel text.
inline constexpr int kLineBandHeight = 36;

// Whether the text holds a character of the Arabic block (U+0600 to U+06FF).
bool containsArabic(QStringView text);

// One line of text painted black on white, `width` dots wide, for printers that cannot show its
// letters: 24-pixel print font, bold or regular; right to left when the text holds Arabic letters,
// else left to right. Centred when asked, otherwise against the right edge (right-to-left text) or
// the left edge (left-to-right text), 4 dots in. The text is laid out at most width - 8 dots wide.
// The picture is kLineBandHeight dots high for each line the text takes, its baseline at the same
// height in every band; a text that wraps, or whose marks reach beyond the band, makes the picture
// taller so that nothing of it is cut off.
QImage renderTextLine(const QString& text, bool bold, bool center, int width);

// A label/value row painted the same way: the label against the right edge, 4 dots in, at most
// 0.55 * width wide, bold or regular; the value against the left edge, 4 dots in, at most
// width / 2 wide, with the same weight. Each text takes its own direction from its letters, so a value or
// a label made of digits (2 x 14.00) keeps its order. Texts that wrap make the picture taller; the
// shorter text then stands in the middle.
QImage renderRowLine(const QString& label, const QString& value, bool bold, int width);

}  // namespace kv::escpos
