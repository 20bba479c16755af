#include "core/i18n/app_translations.h"

#include <QLatin1StringView>
#include <QTranslator>

#include <array>
#include <unordered_map>
#include <vector>

#include "core/i18n/locale_hook.h"
#include "core/i18n/plural_rules.h"

namespace kv {
namespace {

constexpr std::string_view kKeys[] = {
#include "translation_keys.inc"
};

// The keys whose messages have plural forms (some of kKeys), and an empty end that keeps the array
// valid when there are none.
constexpr std::string_view kPluralKeyList[] = {
#include "translation_plural_keys.inc"
    {},
};
constexpr std::span<const std::string_view> kPluralKeys(kPluralKeyList, std::size(kPluralKeyList) - 1);

// Index into the language tables; English is the fallback of every lookup.
enum Language : std::size_t { kEnglish = 0, kFrench = 1, kArabic = 2, kLanguageCount = 3 };
constexpr const char* kFiles[kLanguageCount] = {":/i18n/kortiva_en.qm", ":/i18n/kortiva_fr.qm",
                                                ":/i18n/kortiva_ar.qm"};
constexpr std::string_view kCodes[kLanguageCount] = {"en", "fr", "ar"};

// Texts are read into QStrings once, so a lookup hands out a shared copy without allocating.
using TextMap = std::unordered_map<std::string_view, QString>;
// The plural forms of a message, in the order of plural_rules.h.
using PluralMap = std::unordered_map<std::string_view, std::vector<QString>>;

struct Table {
    TextMap texts;
    PluralMap plurals;
};

Table load(Language language) {
    Table table;
    QTranslator translator;
    if (!translator.load(QString::fromLatin1(kFiles[language]))) return table;
    table.texts.reserve(std::size(kKeys));
    for (std::string_view key : kKeys) {
        // Keys are plain ASCII words, and the table's views point into static storage.
        QString text = translator.translate(nullptr, key.data());
        if (!text.isEmpty()) table.texts.emplace(key, std::move(text));
    }
    // Each form is read with a count that takes it; a message lacking any form is left out, so its
    // lookups fall back to English as a missing text does.
    for (std::string_view key : kPluralKeys) {
        std::vector<QString> forms;
        for (long long sample : i18n::pluralSamples(kCodes[language])) {
            QString form = translator.translate(nullptr, key.data(), nullptr, static_cast<int>(sample));
            if (form.isEmpty()) break;
            forms.push_back(std::move(form));
        }
        if (forms.size() == i18n::pluralSamples(kCodes[language]).size())
            table.plurals.emplace(key, std::move(forms));
    }
    return table;
}

const std::array<Table, kLanguageCount>& tables() {
    static const std::array<Table, kLanguageCount> built{load(kEnglish), load(kFrench), load(kArabic)};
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

// The interface's language now; English when the hook is empty, cannot tell or fails.
Language currentLanguage() noexcept {
    try {
        const LocaleHook& hook = localeHook();
        if (!hook) return kEnglish;
        const std::optional<QString> code = hook();
        return code ? languageOf(*code) : kEnglish;
    } catch (...) {
        // A screen must always get a text: whatever went wrong reading the language, show English.
        return kEnglish;
    }
}

QString lookup(std::string_view key, Language language) {
    const auto& all = tables();
    const TextMap& chosen = all[language].texts;
    if (auto it = chosen.find(key); it != chosen.end()) return it->second;
    const TextMap& english = all[kEnglish].texts;
    if (auto it = english.find(key); it != english.end()) return it->second;
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

QString lookup(std::string_view key, Language language, qint64 count) {
    const auto& all = tables();
    QString text;
    for (Language candidate : {language, kEnglish}) {
        const PluralMap& plurals = all[candidate].plurals;
        if (auto it = plurals.find(key); it != plurals.end()) {
            text = it->second[static_cast<std::size_t>(i18n::pluralForm(kCodes[candidate], count))];
            break;
        }
    }
    if (text.isNull()) text = lookup(key, language);
    text.replace(QLatin1StringView("%n"), QString::number(count));
    return text;
}

}  // namespace

QString AppTranslations::tr(std::string_view key, std::string_view languageCode) {
    return lookup(key, languageOf(languageCode));
}

QString AppTranslations::tr(std::string_view key, std::string_view languageCode, qint64 count) {
    return lookup(key, languageOf(languageCode), count);
}

std::span<const std::string_view> AppTranslations::keys() {
    return kKeys;
}

bool AppTranslations::has(std::string_view key, std::string_view languageCode) {
    const std::size_t language = languageCode == "en"   ? kEnglish
                                 : languageCode == "fr" ? kFrench
                                 : languageCode == "ar" ? kArabic
                                                        : kLanguageCount;
    return language < kLanguageCount && tables()[language].texts.contains(key);
}

QString tr(std::string_view key) {
    return lookup(key, currentLanguage());
}

QString tr(std::string_view key, qint64 count) {
    return lookup(key, currentLanguage(), count);
}

}  // namespace kv
