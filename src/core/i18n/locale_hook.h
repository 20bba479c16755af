#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace kv {

// Gives the language code the interface currently shows, or nothing when it cannot tell.
using LocaleHook = std::function<std::optional<QString>()>;

// The one process-wide slot through which the translation lookup learns the current language.
// It stays empty until the application settings state is created; that state fills it once in its
// constructor, so the lookup never needs to know the settings type.
LocaleHook& localeHook();

}  // namespace kv
