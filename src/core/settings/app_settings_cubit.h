#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "core/json/json.h"
#include "core/settings/app_settings_state.h"
#include "core/state/cubit.h"
#include "platform/app_paths.h"
#include "platform/secure_store.h"

namespace kv {

// Holds the user's language, currency and accent colour. They live in the encrypted store, with a
// plain JSON copy in the backup file so that a lost store does not lose the user's choices.
// Creating the first instance points localeHook at its state, which is how translations follow it.
class AppSettingsCubit : public Cubit<AppSettingsState> {
public:
    static constexpr auto kLanguageKey = "general_language";
    static constexpr auto kCurrencyKey = "general_currency";
    static constexpr auto kAccentKey = "general_accent";
    static constexpr auto kBackupFileName = "app_settings_backup.json";

    // Starts on "en", "DH", accent 0. The backup file lives in `backupFolder`.
    explicit AppSettingsCubit(std::shared_ptr<SecureStore> store,
                              QString backupFolder = AppPaths::appSupportDir());

    // Reads the stored choices and publishes them; absent ones take their defaults. When none is
    // stored, the backup file fills them in and is copied back into the store. Never throws: an
    // unreadable store is logged and the backup file, else the defaults, is used instead.
    void load();

    // Stores the user's choices as one change (all three or none), rewrites the backup file and
    // publishes them. Throws SecureStoreError when the store refuses the write; then nothing is
    // stored and neither the backup nor the state changes. Throws FileWriteError when the backup
    // file cannot be written in full (a full disk): the old backup stays as it was, the store holds
    // the new choices (they show at the next start) and no state is published, so the caller
    // reports the save as failed.
    void saveAll(const QString& locale, const QString& currency, int accent);

    // Takes the branch's currency and language for whatever the user has not stored a choice of.
    // Stores nothing, so the branch's values hold for this run only. Never throws.
    void applyBranchDefaults(const QString& currency, const QString& locale);

    QString backupFilePath() const;

private:
    std::optional<Json> readBackup() const;
    void writeBackup(const AppSettingsState& s) const;

    std::shared_ptr<SecureStore> store_;
    QString backupFolder_;
    // Lets localeHook notice that this instance is gone instead of reading a dead object.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace kv
