/*
 * Supplies the standard pair of screen factories, each building a centred text label when called.
 */
#include <QLabel>

#include "core/shell/my_app.h"

namespace kv {

RootScreens RootScreens::standard() {
    RootScreens screens;
    // Each call makes a new label owned by `parent`; with a null parent, the caller owns it.
    screens.userSelection = [](QWidget* parent) -> QWidget* {
        auto* label = new QLabel(QStringLiteral("Kortiva POS"), parent);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    screens.sellingScreen = [](QWidget* parent) -> QWidget* {
        auto* label = new QLabel(QStringLiteral("Selling screen"), parent);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    return screens;
}

}  // namespace kv
