/*
 * Holds the language, currency and accent being chosen, apart from the settings in force. load
 * copies the current values in, the choose methods change one field of a copy and emit it, and
 * only save passes all three on to the app settings.
 */
#include "features/settings/presentation/bloc/general_settings_cubit.h"

#include <exception>
#include <utility>

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"

namespace kv {

GeneralSettingsCubit::GeneralSettingsCubit(std::shared_ptr<AppSettingsCubit> appSettings,
                                           std::shared_ptr<SettingsNotices> notices)
    : Cubit(GeneralSettingsState{}), appSettings_(std::move(appSettings)), notices_(std::move(notices)) {}

void GeneralSettingsCubit::load() {
    const AppSettingsState& app = appSettings_->state();
    // The accent is clamped here and again in chooseAccent, so neither path puts an unclamped
    // index into the state.
    emit({app.locale, app.currency, AppSettingsState::clampAccent(app.accent)});
}

void GeneralSettingsCubit::chooseLanguage(const QString& code) {
    GeneralSettingsState next = state();
    next.language = code;
    emit(std::move(next));
}

void GeneralSettingsCubit::chooseCurrency(const QString& code) {
    GeneralSettingsState next = state();
    next.currency = code;
    emit(std::move(next));
}

void GeneralSettingsCubit::chooseAccent(int index) {
    GeneralSettingsState next = state();
    next.accent = AppSettingsState::clampAccent(index);
    emit(std::move(next));
}

void GeneralSettingsCubit::save() {
    // No state is emitted on failure, so the choices remain and can be saved again.
    const GeneralSettingsState chosen = state();
    try {
        appSettings_->saveAll(chosen.language, chosen.currency, chosen.accent);
    } catch (const std::exception& e) {
        //% "Settings not saved: %1"
        if (!isClosed())
            notices_->post(SettingsNotice::error(kv::tr("general_settings_not_saved").arg(errorText(e))));
        return;
    }
    if (!isClosed()) notices_->post(SettingsNotice::success(tr("general_settings_saved")));
}

}  // namespace kv
