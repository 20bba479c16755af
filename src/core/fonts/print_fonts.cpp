/*
 * Registers the six bundled Noto font files from the program's resources and builds the font that
 * printed lines are painted with. printFont triggers the registration, so callers need no separate
 * start-up step.
 */
#include "core/fonts/print_fonts.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <QStringList>

namespace kv::fonts {

namespace {

Q_LOGGING_CATEGORY(lcFonts, "kv.fonts")

const QStringList& fileNames() {
    static const QStringList names{
        QStringLiteral("NotoSans-Regular.ttf"),        QStringLiteral("NotoSans-Bold.ttf"),
        QStringLiteral("NotoSansArabic-Regular.ttf"),  QStringLiteral("NotoSansArabic-Bold.ttf"),
        QStringLiteral("NotoNaskhArabic-Regular.ttf"), QStringLiteral("NotoNaskhArabic-Bold.ttf"),
    };
    return names;
}

}  // namespace

QString resourcePath(const QString& fileName) {
    return QStringLiteral(":/fonts/") + fileName;
}

bool ensureLoaded() {
    // The static runs its initialiser once and keeps the result, so a failure is not retried; the
    // loop still tries the remaining files.
    static const bool loaded = [] {
        bool ok = true;
        for (const auto& name : fileNames()) {
            if (QFontDatabase::addApplicationFont(resourcePath(name)) < 0) {
                qCWarning(lcFonts) << "cannot register the built-in font" << name;
                ok = false;
            }
        }
        return ok;
    }();
    return loaded;
}

QFont printFont(int pixelSize, bool bold) {
    ensureLoaded();
    QFont font;
    // Characters missing from the first family are taken from the second.
    font.setFamilies({QString::fromLatin1(kSans), QString::fromLatin1(kSansArabic)});
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

}  // namespace kv::fonts
