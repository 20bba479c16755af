#pragma once

// A screen as a till shows it, for widget tests (header-only: only widget tests include it): a
// window of a till's size, the interface in one of its languages.
#include <QGuiApplication>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/i18n/locale_hook.h"

namespace kv::test {

// A window's size and the interface's language.
struct TillScreen {
    QSize size;
    QString language;

    // "1024x600 fr", for a test's trace.
    std::string name() const {
        return QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(language).toStdString();
    }
};

// A small till's window (1024 x 600) and a common one (1366 x 768), each in English, French and
// Arabic.
inline std::vector<TillScreen> tillScreens() {
    std::vector<TillScreen> screens;
    for (const QSize size : {QSize(1024, 600), QSize(1366, 768)})
        for (const char* language : {"en", "fr", "ar"})
            screens.push_back({size, QString::fromLatin1(language)});
    return screens;
}

// Resizes `window` to `size` and shows it; false when it was never exposed.
inline bool showAt(QWidget& window, QSize size) {
    window.resize(size);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Shows the interface in a language, read right to left for Arabic, while it lives; puts back the
// language and the direction it found when it goes, however the test ends.
class InterfaceLanguage {
public:
    InterfaceLanguage() = default;
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;
    ~InterfaceLanguage() {
        localeHook() = std::move(keptHook_);
        QGuiApplication::setLayoutDirection(keptDirection_);
    }

    void set(const QString& code) {
        localeHook() = [code] { return std::optional<QString>(code); };
        QGuiApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    }

private:
    LocaleHook keptHook_ = localeHook();
    Qt::LayoutDirection keptDirection_ = QGuiApplication::layoutDirection();
};

}  // namespace kv::test
