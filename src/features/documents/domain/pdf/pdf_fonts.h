#pragma once

#include <QStringList>

#include <optional>

namespace kv::pdf {

// The TrueType files every PDF embeds, whatever its language: Noto Sans (Latin) and Noto Sans Arabic,
// each regular and bold, so an Arabic name in a French document renders as well as a Latin one in
// an Arabic document. They are the program's built-in print fonts (kv_fonts).
QStringList pdfFontFiles();

// Registers the font files with the application's font database, once per process, and returns the
// families a document asks for, Latin first (a glyph missing from one is taken from the next).
// Throws kv::Exception naming the file when one cannot be read; nothing is kept then, so the next
// document tries again. Safe to call from any thread.
QStringList pdfFontFamilies();

// Tests point the fonts at other files (nullopt: back to the real ones); the registration is
// forgotten so the next document reads them.
void setPdfFontFilesForTesting(std::optional<QStringList> files);

}  // namespace kv::pdf
