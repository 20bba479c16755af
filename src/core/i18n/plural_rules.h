#pragma once

#include <span>
#include <string_view>

namespace kv::i18n {

namespace detail {
inline constexpr long long kTwoFormSamples[] = {1, 2};
inline constexpr long long kArabicSamples[] = {0, 1, 2, 3, 11, 100};
}  // namespace detail

// The plural forms of the interface languages, numbered as in the translation files' numerus
// messages (the order lrelease and QTranslator use):
//   English  one ("1 item"), other ("0 items", "3 items")
//   French   one (0 and 1: "0 article", "1 article"), other ("3 articles")
//   Arabic   zero (0), one (1), two (2), few (3-10, 103-110, ...), many (11-99, 111-199, ...),
//            other (100-102, 200-202, ...)
// Any other language has English's forms.

// How many plural forms a numerus message of `language` holds.
constexpr int pluralFormCount(std::string_view language) {
    return language == "ar" ? 6 : 2;
}

// The form of `language` that a count of `n` takes (0-based). A negative count takes the form of
// its size.
constexpr int pluralForm(std::string_view language, long long n) {
    if (n < 0) n = -n;
    if (language == "fr") return n <= 1 ? 0 : 1;
    if (language == "ar") {
        const long long rest = n % 100;
        if (n == 0) return 0;
        if (n == 1) return 1;
        if (n == 2) return 2;
        if (rest >= 3 && rest <= 10) return 3;
        if (rest >= 11) return 4;
        return 5;
    }
    return n == 1 ? 0 : 1;
}

// One count of each form of `language`, in form order: reading a compiled numerus message with
// these counts gives its forms.
constexpr std::span<const long long> pluralSamples(std::string_view language) {
    if (language == "ar") return detail::kArabicSamples;
    return detail::kTwoFormSamples;
}

}  // namespace kv::i18n
