#pragma once

// The interface's language for a widget test (header-only: only widget tests include it).
#include <QGuiApplication>
#include <QString>

#include <optional>
#include <utility>

#include "core/i18n/locale_hook.h"

namespace kv::test {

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
