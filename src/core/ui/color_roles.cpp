/*
 * Maps role words and notice tones to fixed colours. Words are compared exactly, case included,
 * and one that matches nothing, even an empty one, gets the neutral grey.
 */
#include "core/ui/color_roles.h"

namespace kv::ui::roles {

StaffRoleColors staffRole(std::string_view role) {
    if (role == "branch_owner") return {tones::danger.ink, tones::danger.container};
    if (role == "branch_admin") return {violet, 0xFFF3E8FF};
    if (role == "branch_manager") return {tones::info.ink, tones::info.container};
    if (role == "cashier") return {tones::success.ink, tones::success.container};
    return {tones::neutral.ink, tones::neutral.container};
}

// Kept apart from staffRole on purpose of contrast between cards: a branch manager is amber here
// but blue there.
QRgb staffRoleCard(std::string_view role) {
    if (role == "cashier") return 0xFF059669;
    if (role == "waiter") return 0xFF0284C7;
    if (role == "branch_manager") return 0xFFD97706;
    if (role == "branch_admin") return violet;
    if (role == "branch_owner") return tones::danger.ink;
    return tones::neutral.ink;
}

QColor noticeColor(NoticeTone tone) {
    switch (tone) {
        case NoticeTone::plain:
            return color(inverseSurface);
        case NoticeTone::success:
            return color(tones::success.ink);
        case NoticeTone::queued:
            return color(queued);
        case NoticeTone::warning:
            return color(tones::warning.ink);
        case NoticeTone::error:
            return color(tones::danger.ink);
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new tone is not handled.
    return color(inverseSurface);
}

}  // namespace kv::ui::roles
