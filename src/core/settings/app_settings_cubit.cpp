#include "core/settings/app_settings_cubit.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <utility>

#include "core/i18n/locale_hook.h"
#include "core/json/json_fields.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcSettings, "kortiva.settings")

namespace kv {
namespace {

const QString kDefaultLocale = QStringLiteral("en");
const QString kDefaultCurrency = QString::fromLatin1(AppSettingsState::kDefaultCurrency);

// A text field of the backup; anything else (missing, null, a number...) counts as absent, since
// only text is ever written there.
std::optional<QString> textField(const Json& backup, const char* name) {
    const Json* value = json::valueAt(backup, name);
    return value ? json::asText(*value) : std::nullopt;
}

// The backup's accent as the decimal text the store keeps: a whole number, or text as it stands.
std::optional<QString> accentField(const Json& backup) {
    const Json* value = json::valueAt(backup, "accent");
    if (!value) return std::nullopt;
    if (auto accent = json::asInteger(*value)) return QString::number(*accent);
    return json::asText(*value);
}

// Stored accent text to a palette index: no text is 0, text that is not a decimal integer is 0,
// anything else is brought into the palette's range.
int accentFromText(const std::optional<QString>& text) {
    if (!text) return 0;
    bool ok = false;
    const qlonglong value = text->toLongLong(&ok, 10);
    return ok ? AppSettingsState::clampAccent(value) : 0;
}

}  // namespace

AppSettingsCubit::AppSettingsCubit(std::shared_ptr<SecureStore> store, QString backupFolder)
    : Cubit(AppSettingsState{}), store_(std::move(store)), backupFolder_(std::move(backupFolder)) {
    std::weak_ptr<const bool> alive = alive_;
    localeHook() = [this, alive]() -> std::optional<QString> {
        if (alive.expired()) return std::nullopt;
        return state().locale;
    };
}

void AppSettingsCubit::load() {
    std::optional<QString> language, currency, accent;
    bool storeReadable = true;
    try {
        language = store_->read(kLanguageKey);
        currency = store_->read(kCurrencyKey);
        accent = store_->read(kAccentKey);
    } catch (const SecureStoreError& e) {
        // The terminal must still start: fall back to the backup file, else the defaults.
        qCWarning(lcSettings) << "settings store unreadable, using the backup file or the defaults:"
                              << e.what();
        storeReadable = false;
        language = currency = accent = std::nullopt;
    }

    if (!language && !currency && !accent) {
        if (const std::optional<Json> backup = readBackup()) {
            language = textField(*backup, "locale");
            currency = textField(*backup, "currency");
            accent = accentField(*backup);
            // Put the choices back into the store, unless the store is the thing that failed.
            if (storeReadable) {
                try {
                    if (language) store_->write(kLanguageKey, *language);
                    if (currency) store_->write(kCurrencyKey, *currency);
                    if (accent) store_->write(kAccentKey, *accent);
                } catch (const SecureStoreError& e) {
                    qCWarning(lcSettings)
                        << "could not restore the settings from the backup file:" << e.what();
                }
            }
        }
    }

    emit(AppSettingsState{language.value_or(kDefaultLocale), currency.value_or(kDefaultCurrency),
                          accentFromText(accent)});
}

void AppSettingsCubit::saveAll(const QString& locale, const QString& currency, int accent) {
    const int clamped = AppSettingsState::clampAccent(accent);
    // The three choices are one change: stored together or not at all.
    store_->writeMany({{QString::fromLatin1(kLanguageKey), locale},
                       {QString::fromLatin1(kCurrencyKey), currency},
                       {QString::fromLatin1(kAccentKey), QString::number(clamped)}});

    AppSettingsState next{locale, currency, clamped};
    writeBackup(next);
    emit(std::move(next));
}

void AppSettingsCubit::applyBranchDefaults(const QString& currency, const QString& locale) {
    bool languageStored = false, currencyStored = false;
    try {
        languageStored = store_->containsKey(kLanguageKey);
        currencyStored = store_->containsKey(kCurrencyKey);
    } catch (const SecureStoreError& e) {
        // Without knowing what the user stored, the user's side wins: keep the current state.
        qCWarning(lcSettings) << "branch defaults skipped, settings store unreadable:" << e.what();
        return;
    }
    const AppSettingsState& current = state();
    const QString nextLocale = languageStored ? current.locale : locale;
    const QString nextCurrency = currencyStored ? current.currency : currency;
    if (nextLocale == current.locale && nextCurrency == current.currency) return;
    emit(current.copyWith(nextLocale, nextCurrency));
}

QString AppSettingsCubit::backupFilePath() const {
    return QDir(backupFolder_).filePath(QLatin1StringView(kBackupFileName));
}

std::optional<Json> AppSettingsCubit::readBackup() const {
    QFile file(backupFilePath());
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "backup file unreadable:" << file.errorString();
        return std::nullopt;
    }
    Json backup = parseJsonOrDiscarded(file.readAll().toStdString());
    if (!backup.is_object()) {
        qCWarning(lcSettings) << "backup file ignored: not a JSON object";
        return std::nullopt;
    }
    return backup;
}

void AppSettingsCubit::writeBackup(const AppSettingsState& s) const {
    Json backup = Json::object();
    backup["locale"] = s.locale;
    backup["currency"] = s.currency;
    backup["accent"] = s.accent;
    // Replaced in one step once complete, so a crash or a full disk leaves the previous backup whole.
    try {
        PrivateFile::write(backupFilePath(), QByteArray::fromStdString(backup.dump()));
    } catch (const FileWriteError& e) {
        qCWarning(lcSettings).noquote() << "backup file not written:" << e.what();
        throw;
    }
}

}  // namespace kv
