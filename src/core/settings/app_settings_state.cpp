/*
 * Turns the chosen settings into values the interface can use; accentColor and copyWith go through
 * clampAccent, while toString prints the accent unclamped.
 */
#include "core/settings/app_settings_state.h"

#include <algorithm>

namespace kv {

// Clamping happens in 64 bits before narrowing, so 4294967297 gives 5 instead of wrapping to 1.
int AppSettingsState::clampAccent(qint64 accent) {
    return int(std::clamp<qint64>(accent, 0, qint64(accentPalette.size()) - 1));
}

quint32 AppSettingsState::accentColor() const {
    return accentPalette[std::size_t(clampAccent(accent))].argb;
}

QLocale AppSettingsState::uiLocale() const {
    return QLocale(locale);
}

AppSettingsState AppSettingsState::copyWith(const QString& newLocale, const QString& newCurrency) const {
    return {newLocale, newCurrency, clampAccent(accent)};
}

QString AppSettingsState::toString() const {
    return QStringLiteral("AppSettingsState(locale: %1, currency: %2, accent: %3)")
        .arg(locale, currency, QString::number(accent));
}

}  // namespace kv
