#pragma once

#include <span>
#include <string_view>

namespace kv {

// One row of a language's translation table: a key and its text (UTF-8).
struct TranslationEntry {
    std::string_view key;
    std::string_view text;
};

// The three tables, built into the program, each with the same keys in the same order.
// Each lives in its own source file: translations_en.cpp, translations_fr.cpp, translations_ar.cpp.
std::span<const TranslationEntry> englishTranslations();
std::span<const TranslationEntry> frenchTranslations();
std::span<const TranslationEntry> arabicTranslations();

}  // namespace kv
