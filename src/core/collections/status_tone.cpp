/*
 * Turns a status word into a badge tone by scanning a small constant table, and upper-cases the
 * first character of a text. Both functions work only on their argument and keep no state.
 */
#include "core/collections/status_tone.h"

#include <array>
#include <string_view>
#include <utility>

namespace kv {
namespace {

// The first list holding the word decides.
constexpr std::array<std::pair<std::string_view, StatusTone>, 21> kStatusTones{{
    {"active", StatusTone::positive},     {"open", StatusTone::positive},
    {"completed", StatusTone::positive},  {"paid", StatusTone::positive},
    {"received", StatusTone::positive},   {"approved", StatusTone::positive},
    {"synced", StatusTone::positive},     {"accepted", StatusTone::positive},
    {"pending", StatusTone::inProgress},  {"draft", StatusTone::inProgress},
    {"partial", StatusTone::inProgress},  {"sent", StatusTone::inProgress},
    {"inactive", StatusTone::negative},   {"cancelled", StatusTone::negative},
    {"closed", StatusTone::negative},     {"refunded", StatusTone::negative},
    {"overdue", StatusTone::negative},    {"unpaid", StatusTone::negative},
    {"rejected", StatusTone::negative},   {"expired", StatusTone::negative},
    {"converted", StatusTone::converted},
}};

}  // namespace

StatusTone statusToneOf(const QString& status) {
    const QByteArray word = status.toLower().toUtf8();
    // The view only points into `word`, so that byte array must stay alive until the loop ends.
    const std::string_view key(word.constData(), static_cast<std::size_t>(word.size()));
    for (const auto& [name, tone] : kStatusTones) {
        // Whole-word equality keeps "inactive" from matching "active".
        if (name == key) return tone;
    }
    return StatusTone::neutral;
}

QString capitalizeFirst(const QString& text) {
    if (text.isEmpty()) return text;
    // A character outside the basic plane takes two UTF-16 units, so both go to toUpper together;
    // split, neither half has an upper case.
    const int first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

}  // namespace kv
