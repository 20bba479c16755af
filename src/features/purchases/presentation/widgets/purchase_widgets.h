#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "core/ui/color_roles.h"

// What the purchasing dialogs share.
namespace kv::purchasing {

// The element at `index`, or nothing when the index is out of the list.
template <class T>
T* itemAt(const std::vector<T*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

// Fills the header band of a purchase order dialog (its layout a row): the delivery truck in a light
// box, then `titleLine` over `under` (white), and at the end the close icon, which runs `close`.
void fillHeader(QWidget* band, QLayout* titleLine, const QString& under, std::function<void()> close);

// An amount inside a sentence, kept left to right as a whole in a right-to-left text ("المستحق:
// 1002.00 DH", not "DH 1002.00"); in a left-to-right layout the text as it is.
QString amountInText(const QString& amount, Qt::LayoutDirection direction);

// The ways a supplier is paid, in the order they are offered, and the label of each (any other code
// is shown as stored).
const std::vector<QString>& paymentMethods();
QString methodLabel(const QString& code);

// The label of an order's status or payment status and its tone; a word outside the known ones is
// shown as stored, in grey. Words are compared exactly.
struct Word {
    QString label;
    ui::roles::ToneColors tone;
};
Word statusWord(const QString& status);

// The unit types a line is ordered in, and the translation keys of their names.
extern const std::pair<const char*, const char*> kUnitTypes[5];
// A unit type's name in the shop's language ("box" reads "Box"); a word outside them as it stands.
QString unitTypeName(const QString& unitType);
Word paymentWord(const QString& paymentStatus);

}  // namespace kv::purchasing
