#include "core/i18n/app_translations.h"

#include <QLatin1StringView>

#include <array>
#include <unordered_map>

#include "core/i18n/locale_hook.h"
#include "core/i18n/translation_table.h"

namespace kv {
namespace {

// Index into the language tables; English is the fallback of every lookup.
enum Language : std::size_t { kEnglish = 0, kFrench = 1, kArabic = 2, kLanguageCount = 3 };

// Texts are turned into QStrings once, so a lookup hands out a shared copy without allocating.
using TextMap = std::unordered_map<std::string_view, QString>;

TextMap index(std::span<const TranslationEntry> entries) {
    TextMap map;
    map.reserve(entries.size());
    for (const TranslationEntry& e : entries) {
        map.emplace(e.key, QString::fromUtf8(e.text.data(), qsizetype(e.text.size())));
    }
    return map;
}

const std::array<TextMap, kLanguageCount>& tables() {
    static const std::array<TextMap, kLanguageCount> built{
        index(englishTranslations()), index(frenchTranslations()), index(arabicTranslations())};
    return built;
}

Language languageOf(std::string_view code) {
    if (code == "fr") return kFrench;
    if (code == "ar") return kArabic;
    return kEnglish;
}

Language languageOf(const QString& code) {
    if (code == QLatin1StringView("fr")) return kFrench;
    if (code == QLatin1StringView("ar")) return kArabic;
    return kEnglish;
}

QString lookup(std::string_view key, Language language) {
    const auto& all = tables();
    const TextMap& chosen = all[language];
    if (auto it = chosen.find(key); it != chosen.end()) return it->second;
    const TextMap& english = all[kEnglish];
    if (auto it = english.find(key); it != english.end()) return it->second;
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

}  // namespace

QString AppTranslations::tr(std::string_view key, std::string_view languageCode) {
    return lookup(key, languageOf(languageCode));
}

QString tr(std::string_view key) {
    try {
        const LocaleHook& hook = localeHook();
        if (!hook) return lookup(key, kEnglish);
        const std::optional<QString> code = hook();
        return lookup(key, code ? languageOf(*code) : kEnglish);
    } catch (...) {
        // A screen must always get a text: whatever went wrong reading the language, show English.
        return lookup(key, kEnglish);
    }
}

}  // namespace kv
