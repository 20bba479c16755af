/*
 * Keeps the hook in a local static, built on first call.
 */
#include "core/i18n/locale_hook.h"

namespace kv {

LocaleHook& localeHook() {
    static LocaleHook hook;
    return hook;
}

}  // namespace kv
