#include "core/i18n/app_translations.h"

#include <QLatin1StringView>
#include <QTranslator>

#include <array>
#include <unordered_map>

#include "core/i18n/locale_hook.h"

namespace kv {
namespace {

constexpr std::string_view kKeys[] = {
#include "translation_keys.inc"
};

// Index into the language tables; English is the fallback of every lookup.
enum Language : std::size_t { kEnglish = 0, kFrench = 1, kArabic = 2, kLanguageCount = 3 };
constexpr const char* kFiles[kLanguageCount] = {":/i18n/kortiva_en.qm", ":/i18n/kortiva_fr.qm",
                                                ":/i18n/kortiva_ar.qm"};

// Texts are read into QStrings once, so a lookup hands out a shared copy without allocating.
using TextMap = std::unordered_map<std::string_view, QString>;

TextMap load(const char* file) {
    TextMap map;
    QTranslator translator;
    if (!translator.load(QString::fromLatin1(file))) return map;
    map.reserve(std::size(kKeys));
    for (std::string_view key : kKeys) {
        // Keys are plain ASCII words, and the table's views point into static storage.
        QString text = translator.translate(nullptr, key.data());
        if (!text.isEmpty()) map.emplace(key, std::move(text));
    }
    return map;
}

const std::array<TextMap, kLanguageCount>& tables() {
    static const std::array<TextMap, kLanguageCount> built{load(kFiles[kEnglish]), load(kFiles[kFrench]),
                                                           load(kFiles[kArabic])};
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

std::span<const std::string_view> AppTranslations::keys() {
    return kKeys;
}

bool AppTranslations::has(std::string_view key, std::string_view languageCode) {
    const std::size_t language = languageCode == "en"   ? kEnglish
                                 : languageCode == "fr" ? kFrench
                                 : languageCode == "ar" ? kArabic
                                                        : kLanguageCount;
    return language < kLanguageCount && tables()[language].contains(key);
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
