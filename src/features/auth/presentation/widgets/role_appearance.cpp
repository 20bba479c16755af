/*
 * Chooses colours and a label for a user's role, and shortens names for display. Both lookups
 * lower-case the role, let kindOf() sort it into a RoleKind, and return a copy of a shared palette
 * with the label filled in by labelled(). They differ in how they treat waiters and missing roles.
 * A role that matches no known word gets the grey palette and its own text, capitalised, as the
 * label.
 */
#include "features/auth/presentation/widgets/role_appearance.h"

#include "core/i18n/app_translations.h"
#include "core/ui/color_roles.h"
#include "core/ui/painting.h"

namespace kv {
namespace {

// The palettes leave the label empty; labelled() sets it on a copy.
const RoleAppearance kIndigo{{},
                             ui::color(ui::roles::signIn::indigo.color),
                             ui::color(ui::roles::signIn::indigo.dark),
                             ui::color(ui::roles::signIn::indigo.color)};
const RoleAppearance kAmber{{},
                            ui::color(ui::roles::signIn::amber.color),
                            ui::color(ui::roles::signIn::amber.dark),
                            ui::color(ui::roles::signIn::amber.color)};
const RoleAppearance kGreen{{},
                            ui::color(ui::roles::signIn::green.color),
                            ui::color(ui::roles::signIn::green.dark),
                            ui::color(ui::roles::signIn::green.color)};
const RoleAppearance kSky{{},
                          ui::color(ui::roles::signIn::sky.color),
                          ui::color(ui::roles::signIn::sky.dark),
                          ui::color(ui::roles::signIn::sky.color)};
const RoleAppearance kGrey{{},
                           ui::color(ui::roles::signIn::grey.color),
                           ui::color(ui::roles::signIn::grey.dark),
                           ui::color(ui::roles::signIn::grey.color)};

// Takes the palette by value, so the shared constants stay unchanged.
RoleAppearance labelled(RoleAppearance look, QString label) {
    look.label = std::move(label);
    return look;
}

enum class RoleKind { Owner, Admin, Manager, Cashier, Waiter, Other };

// Expects lower-case text and looks for the word anywhere in it, so "co-owner" counts as Owner.
// The order of the tests decides when several words match: "admin manager" is Admin.
RoleKind kindOf(const QString& lowerRole) {
    if (lowerRole.contains(QLatin1String("owner"))) return RoleKind::Owner;
    if (lowerRole.contains(QLatin1String("admin"))) return RoleKind::Admin;
    if (lowerRole.contains(QLatin1String("manager"))) return RoleKind::Manager;
    if (lowerRole.contains(QLatin1String("cashier")) || lowerRole.contains(QLatin1String("caissier")))
        return RoleKind::Cashier;
    if (lowerRole.contains(QLatin1String("waiter"))) return RoleKind::Waiter;
    return RoleKind::Other;
}

}  // namespace

// Runs diagonally across the box, with the same opacity at both ends.
QLinearGradient RoleAppearance::gradientAcross(const QRectF& box, qreal opacity) const {
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, ui::withOpacity(gradientFrom, opacity));
    gradient.setColorAt(1, ui::withOpacity(gradientTo, opacity));
    return gradient;
}

QString capitalized(const QString& text) {
    if (text.isEmpty()) return text;
    // A character outside the basic plane takes two QChars; cutting after the first would split it
    // into two broken halves.
    const int first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

// Returns just the first letter of the first word: " anna maria" gives "A". Blank names give empty
// text.
QString userInitials(const QString& name) {
    const QString trimmed = name.trimmed();
    const QString firstWord = trimmed.section(QLatin1Char(' '), 0, 0);
    if (firstWord.isEmpty()) return {};
    const int first = firstWord.at(0).isHighSurrogate() && firstWord.size() > 1 ? 2 : 1;
    return firstWord.left(first).toUpper();
}

RoleAppearance userCardRoleAppearance(const std::optional<QString>& role) {
    // For the colours a missing role is empty text; for the label it reads as "staff".
    const QString lower = role.value_or(QString()).toLower();
    switch (kindOf(lower)) {
        case RoleKind::Owner:
            return labelled(kIndigo, tr("role_owner"));
        case RoleKind::Admin:
            return labelled(kIndigo, tr("role_admin"));
        case RoleKind::Manager:
            return labelled(kAmber, tr("role_manager"));
        case RoleKind::Cashier:
            return labelled(kGreen, tr("role_cashier"));
        case RoleKind::Waiter:
            return labelled(kSky, tr("role_waiter"));
        case RoleKind::Other:
            break;
    }
    // A missing role reads "Staff", but a role that is present and empty gets an empty label.
    // "Shift LEAD" becomes "Shift lead", as the text was lower-cased first.
    return labelled(kGrey, capitalized(role ? lower : QStringLiteral("staff")));
}

RoleAppearance pinDialogRoleAppearance(const std::optional<QString>& role) {
    const QString lower = role.value_or(QString()).toLower();
    switch (kindOf(lower)) {
        case RoleKind::Owner:
            return labelled(kIndigo, tr("role_owner"));
        case RoleKind::Admin:
            return labelled(kIndigo, tr("role_admin"));
        case RoleKind::Manager:
            return labelled(kAmber, tr("role_manager"));
        case RoleKind::Cashier:
            return labelled(kGreen, tr("role_cashier"));
        // Waiters have no colour of their own here: they share the grey palette, and "waiter" is
        // shown as "Waiter" from the role text, not from a translation.
        case RoleKind::Waiter:
        case RoleKind::Other:
            break;
    }
    //% "Staff"
    return labelled(kGrey, lower.isEmpty() ? tr("pin_role_staff") : capitalized(lower));
}

}  // namespace kv
