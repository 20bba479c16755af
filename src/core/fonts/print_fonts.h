#pragma once

#include <QFont>
#include <QString>

namespace kv::fonts {

// The families of the built-in fonts, as QFontDatabase knows them once registered.
inline constexpr auto kSans = "Noto Sans";
inline constexpr auto kSansArabic = "Noto Sans Arabic";
inline constexpr auto kNaskhArabic = "Noto Naskh Arabic";

// The resource paths of the built-in font files (":/fonts/NotoSans-Regular.ttf", …), for code that
// embeds a font file itself, such as a PDF writer.
QString resourcePath(const QString& fileName);

// Registers the built-in fonts with the application's font database, once per process; later calls
// return at once. Needs a QGuiApplication. Returns false when a font could not be registered.
bool ensureLoaded();

// The font printed lines are painted with: Noto Sans for Latin letters and digits, Noto Sans Arabic
// for Arabic letters, at `pixelSize` pixels. Registers the fonts first.
QFont printFont(int pixelSize, bool bold);

}  // namespace kv::fonts
