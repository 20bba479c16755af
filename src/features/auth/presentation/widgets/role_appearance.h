#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>
#include <QString>

#include <optional>

namespace kv {

// How a staff member's role looks: a label (badges show it in capitals), one colour and a two-colour
// gradient from dark to light.
struct RoleAppearance {
    QString label;
    QColor color;
    QColor gradientFrom, gradientTo;

    // The gradient across `box`, from its top left to its bottom right corner, at `opacity`.
    QLinearGradient gradientAcross(const QRectF& box, qreal opacity = 1) const;

    bool operator==(const RoleAppearance&) const = default;
};

// The user cards' look. The role is lower-cased and tested in order (owner, admin, manager,
// cashier/caissier, waiter) by substring; the labels of these rows are translated. Any other role
// shows itself, lower-cased with a capital first letter, in grey; a missing role reads as "staff".
RoleAppearance userCardRoleAppearance(const std::optional<QString>& role);

// The PIN dialog's look: the same tests without the waiter row, and fixed English labels. A missing
// or empty role is "Staff"; any other role shows itself with a capital first letter, in grey.
RoleAppearance pinDialogRoleAppearance(const std::optional<QString>& role);

// The one letter shown in a user's avatar: the first character of the first word of the trimmed
// name, upper-cased; nothing for a blank name.
QString userInitials(const QString& name);

// The text with its first character upper-cased and the rest left as it is.
QString capitalized(const QString& text);

}  // namespace kv
