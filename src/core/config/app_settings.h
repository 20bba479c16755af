#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/config/server_settings_source.h"
#include "core/config/terminal_identity_source.h"
#include "core/money/money.h"
#include "core/network/api_config.h"
#include "core/settings/app_settings_state.h"

namespace kv {

// What the server's settings and the stored terminal record say about this till: the branch's
// currency and language, the branch and tenant names, the branch and terminal ids. It offers the
// branch's currency and language to the user's settings (a choice the user stored wins), formats
// prices and finds where product and category pictures are loaded from.
class AppSettings {
public:
    static constexpr auto kDefaultCurrency = AppSettingsState::kDefaultCurrency;
    static constexpr auto kDefaultLocale = "en";

    // `baseUrl` is the server's address that relative picture locations are resolved against; like
    // the HTTP client, it is read from the settings file once, when the object is built.
    AppSettings(std::shared_ptr<ServerSettingsSource> serverSettings,
                std::shared_ptr<TerminalIdentitySource> terminal, QString baseUrl = ApiConfig::baseUrl());

    // Reads the server settings pulled into the local database ("currency", "locale",
    // "branch_name", "tenant_name"), offers the branch's currency and language to the user's
    // settings (when that state holder is registered), then reads the branch and terminal ids from
    // the terminal record. Never throws: a part that cannot be read keeps its previous values.
    void load();

    // The user's language and currency once the settings state holder is registered; the server's
    // until then.
    QString locale() const;
    QString currency() const;

    const QString& serverCurrency() const { return serverCurrency_; }
    const QString& serverLocale() const { return serverLocale_; }
    const std::optional<QString>& branchName() const { return branchName_; }
    const std::optional<QString>& tenantName() const { return tenantName_; }
    std::optional<std::int64_t> branchId() const { return branchId_; }
    std::optional<std::int64_t> terminalId() const { return terminalId_; }

    // Two decimals, no grouping, '.' whatever the language, a space and the currency: "12.50 DH", by
    // the one money formatter (formatMoney): an amount held as a double is rounded to the cent as
    // Money reads it, so 2.675 shows "2.68 DH" as the cart and the receipt give it.
    QString formatPrice(double amount) const;
    QString formatPrice(Money amount) const;

    // Where a picture of the catalogue is loaded from. Web addresses ("http://", "https://") are
    // kept; a location that names a file on this machine (namesLocalFile) gives nothing, since
    // catalogue data comes from the server and must never make the terminal read its own files; any
    // other location is taken as relative to the server's "storage/" folder. Nothing for an empty
    // location, or for a relative one while no server address is set. (A picture the user picked
    // on this terminal is shown from its file by the picture view itself.)
    std::optional<QString> resolveImageUrl(const std::optional<QString>& location) const;

    // A "file:" address (any case), an absolute path ("/"), a network share ("\\") or a Windows
    // drive ("C:", "d:\\...").
    static bool namesLocalFile(const QString& location);

private:
    void loadServerSettings();
    void offerBranchDefaults();
    void loadTerminalIds();

    std::shared_ptr<ServerSettingsSource> serverSettings_;
    std::shared_ptr<TerminalIdentitySource> terminal_;
    QString baseUrl_;

    QString serverCurrency_ = QString::fromLatin1(kDefaultCurrency);
    QString serverLocale_ = QString::fromLatin1(kDefaultLocale);
    std::optional<QString> branchName_;
    std::optional<QString> tenantName_;
    std::optional<std::int64_t> branchId_;
    std::optional<std::int64_t> terminalId_;
};

}  // namespace kv
