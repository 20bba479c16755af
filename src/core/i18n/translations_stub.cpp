#include "core/i18n/translation_table.h"

// Empty French and Arabic tables so that this branch links on its own; the lookup falls back to
// English for every key. Delete this file when translations_fr.cpp and translations_ar.cpp arrive.

namespace kv {

std::span<const TranslationEntry> frenchTranslations() {
    return {};
}

std::span<const TranslationEntry> arabicTranslations() {
    return {};
}

}  // namespace kv
