#pragma once

#include <memory>
#include <optional>

#include "core/config/app_settings.h"

namespace kv::test {

// The terminal's settings with no settings pulled from the back office and no terminal record: its
// own defaults (the price format, the language), loaded. For screens under test and benchmarks.
inline std::shared_ptr<AppSettings> plainAppSettings() {
    class NoServerSettings final : public ServerSettingsSource {
    public:
        Json getSettings() override { return Json::object(); }
    };
    class NoTerminal final : public TerminalIdentitySource {
    public:
        std::optional<TerminalIdentity> terminalIdentity() override { return std::nullopt; }
    };
    auto settings = std::make_shared<AppSettings>(std::make_shared<NoServerSettings>(),
                                                  std::make_shared<NoTerminal>(), QString());
    settings->load();
    return settings;
}

}  // namespace kv::test
