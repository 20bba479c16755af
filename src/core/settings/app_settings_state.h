#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <array>
#include <string_view>

namespace kv {

// One colour the user can pick as the accent of the interface, with the name the settings show.
struct AccentSwatch {
    quint32 argb;
    std::string_view name;
};

// The user's own choices: interface language, currency shown after amounts, accent colour.
struct AppSettingsState {
    // The currency until the user or the branch gives one.
    static constexpr auto kDefaultCurrency = "DH";

    QString locale = QStringLiteral("en");  // language code: "en", "fr" or "ar" in practice
    QString currency = QString::fromLatin1(kDefaultCurrency);  // currency code shown after amounts
    int accent = 0;                                            // index into accentPalette

    // The six accent colours, in the order the settings dialog shows them.
    static constexpr std::array<AccentSwatch, 6> accentPalette{{
        {0xFF2563EB, "Blue"},
        {0xFF7C3AED, "Purple"},
        {0xFF16A34A, "Green"},
        {0xFFDC2626, "Red"},
        {0xFFEA580C, "Orange"},
        {0xFF0D9488, "Teal"},
    }};

    // Brings any index into the palette's range.
    static int clampAccent(qint64 accent);

    // The accent as ARGB (the window turns it into a colour); an index out of range never escapes.
    quint32 accentColor() const;

    // The locale the window is built in: the language alone, with no country chosen by the user.
    // "ar" lays the window out right to left.
    QLocale uiLocale() const;

    // The same accent (kept within the palette) with another language and currency.
    AppSettingsState copyWith(const QString& newLocale, const QString& newCurrency) const;

    // "AppSettingsState(locale: en, currency: DH, accent: 0)"
    QString toString() const;

    bool operator==(const AppSettingsState&) const = default;
};

}  // namespace kv
