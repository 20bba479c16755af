/*
 * Keeps a till's branch settings and ids in memory and answers currency, language, price and
 * picture questions from them. load() fills the fields from two sources, each read in its own try
 * block so that a std::exception from one still lets the other run. The getters for language and
 * currency look first to the registered user settings and fall back to the fields read here.
 */
#include "core/config/app_settings.h"

#include <QLoggingCategory>

#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/json/json_fields.h"
#include "core/settings/app_settings_cubit.h"

Q_LOGGING_CATEGORY(lcAppSettings, "kortiva.appsettings")

namespace kv {
namespace {

// "12" gives 12; a missing text, "12a" or a number too large for 64 bits gives nothing.
std::optional<std::int64_t> parseId(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    bool ok = false;
    const qlonglong value = text->toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

// Looked up on each call, so a state holder registered later is picked up without rebuilding
// anything.
std::shared_ptr<AppSettingsCubit> userSettings() {
    if (!sl().isRegistered<AppSettingsCubit>()) return nullptr;
    return sl().get<AppSettingsCubit>();
}

bool isWebAddress(const QString& location) {
    return location.startsWith(QLatin1String("http://")) || location.startsWith(QLatin1String("https://"));
}

}  // namespace

bool AppSettings::namesLocalFile(const QString& location) {
    // "file:" in any case and with any number of slashes, an absolute path, a network share.
    if (location.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return true;
    // Testing one leading character also covers a network share, which starts with two
    // backslashes.
    if (location.startsWith(QLatin1Char('/')) || location.startsWith(QLatin1Char('\\'))) return true;
    // A Windows drive, whichever letter it is.
    return location.size() >= 2 && location.at(1) == QLatin1Char(':') && location.at(0).isLetter() &&
           location.at(0).unicode() < 128;
}

namespace {}  // namespace

AppSettings::AppSettings(std::shared_ptr<ServerSettingsSource> serverSettings,
                         std::shared_ptr<TerminalIdentitySource> terminal, QString baseUrl)
    : serverSettings_(std::move(serverSettings)),
      terminal_(std::move(terminal)),
      baseUrl_(std::move(baseUrl)) {}

void AppSettings::load() {
    loadServerSettings();
    // Must follow loadServerSettings(), whose currency and language it passes on; it also runs
    // after a failed read, with the values held by then.
    offerBranchDefaults();
    loadTerminalIds();
}

void AppSettings::loadServerSettings() {
    try {
        // A setting that is not text makes them all unreadable.
        Json stored = serverSettings_->getSettings();
        if (stored.is_null()) stored = Json::object();  // none pulled yet
        const json::Fields settings(stored, QStringLiteral("The server settings"), ErrorKind::Cache);
        // A key that is absent resets its field: currency and language to the defaults, the two
        // names to nothing.
        serverCurrency_ = settings.optionalText("currency").value_or(QString::fromLatin1(kDefaultCurrency));
        serverLocale_ = settings.optionalText("locale").value_or(QString::fromLatin1(kDefaultLocale));
        branchName_ = settings.optionalText("branch_name");
        tenantName_ = settings.optionalText("tenant_name");
    } catch (const std::exception& e) {
        qCWarning(lcAppSettings).noquote() << "server settings not read:" << errorText(e);
    }
}

void AppSettings::offerBranchDefaults() {
    if (auto settings = userSettings()) settings->applyBranchDefaults(serverCurrency_, serverLocale_);
}

void AppSettings::loadTerminalIds() {
    try {
        const auto terminal = terminal_->terminalIdentity();
        // Without a record the ids keep their earlier values; with one, an id that does not parse
        // becomes empty.
        if (!terminal) return;
        branchId_ = parseId(terminal->branchId);
        terminalId_ = parseId(terminal->terminalId);
    } catch (const std::exception& e) {
        qCWarning(lcAppSettings).noquote() << "terminal record not read:" << errorText(e);
    }
}

QString AppSettings::locale() const {
    if (auto settings = userSettings()) return settings->state().locale;
    return serverLocale_;
}

QString AppSettings::currency() const {
    if (auto settings = userSettings()) return settings->state().currency;
    return serverCurrency_;
}

QString AppSettings::formatPrice(double amount) const {
    return formatMoney(amount, currency());
}

QString AppSettings::formatPrice(Money amount) const {
    return formatMoney(amount, currency());
}

std::optional<QString> AppSettings::resolveImageUrl(const std::optional<QString>& location) const {
    if (!location || location->isEmpty()) return std::nullopt;
    if (isWebAddress(*location)) return *location;
    // Picture locations come from the server's catalogue: one that names a file on this machine
    // would let the server have the terminal read any file it can. Refused.
    if (namesLocalFile(*location)) {
        qCDebug(lcAppSettings).noquote() << "picture location naming a local file refused:" << *location;
        return std::nullopt;
    }
    // Reached only by relative locations; full web addresses have already returned and need no
    // base.
    if (baseUrl_.isEmpty()) return std::nullopt;
    // With base "B" and location "p/a.png" the result is "B/storage/p/a.png"; the slash is added
    // only when the base does not end in one.
    QString url = baseUrl_;
    if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
    return url + QStringLiteral("storage/") + *location;
}

}  // namespace kv
