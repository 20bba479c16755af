#pragma once

#include <QString>

namespace kv {

// Whether a character could reach a printer as a command rather than as a letter: the C0 controls
// (U+0000 to U+001F, ESC and BEL among them), DEL (U+007F) and the C1 controls (U+0080 to U+009F,
// the one-character CSI among them).
constexpr bool isPrinterControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// What becomes of a line break in a text on its way to a printer.
enum class LineBreaks {
    kept,    // a whole document: "\n" ends its lines
    spaces,  // one line of a job: a break is a space, like every other control character
};

// The one filter of every text that goes to a printer, whatever the path (plain-text jobs, the texts
// of ESC/POS jobs, the lines painted for them): each control character becomes a space, so that no
// name, address or note typed anywhere can carry a printer command; "\n" stays where `breaks` keeps
// it. A text without any comes back as it was, uncopied.
QString printableText(QString text, LineBreaks breaks);

}  // namespace kv
