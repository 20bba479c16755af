#pragma once

#include <QString>

#include <array>
#include <memory>
#include <string_view>

#include "core/settings/app_settings_cubit.h"
#include "core/state/cubit.h"
#include "features/settings/presentation/bloc/settings_notice.h"

namespace kv {

// One language the general tab offers: its code, its name in that language and its flag.
struct LanguageChoice {
    std::string_view code;
    std::string_view label;  // UTF-8
    std::string_view flag;   // UTF-8
};

// What the general tab shows as chosen. Nothing takes effect before it is saved.
struct GeneralSettingsState {
    QString language = QStringLiteral("en");
    QString currency = QString::fromLatin1(AppSettingsState::kDefaultCurrency);
    int accent = 0;  // 0 to 5, into AppSettingsState::accentPalette

    bool operator==(const GeneralSettingsState&) const = default;
};

// The general tab: the interface language, the currency written after amounts and the accent
// colour, chosen here and applied to the whole application by saving them in the application's
// settings state.
class GeneralSettingsCubit : public Cubit<GeneralSettingsState> {
public:
    static constexpr std::array<LanguageChoice, 3> kLanguages{{
        {"en", "English", "\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7"},
        {"fr",
         "Fran\xC3\xA7"
         "ais",
         "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
        {"ar", "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9",
         "\xF0\x9F\x87\xB2\xF0\x9F\x87\xA6"},
    }};
    static constexpr std::array<std::string_view, 6> kCurrencies{
        AppSettingsState::kDefaultCurrency, "MAD", "EUR", "USD", "GBP", "CAD"};

    GeneralSettingsCubit(std::shared_ptr<AppSettingsCubit> appSettings,
                         std::shared_ptr<SettingsNotices> notices);

    // Shows the application's current choices (the accent brought into 0..5).
    void load();

    void chooseLanguage(const QString& code);
    void chooseCurrency(const QString& code);
    void chooseAccent(int index);

    // Stores the three choices as one change; the application then follows them. Posts
    // "general_settings_saved", or the store's error when nothing could be stored.
    void save();

private:
    std::shared_ptr<AppSettingsCubit> appSettings_;
    std::shared_ptr<SettingsNotices> notices_;
};

}  // namespace kv
