/*
 * Lays out a page around one centred card and puts a round icon badge into it. registerCard()
 * comes first and returns the card's empty column; addRoundBadge() and the caller then append to
 * that column from top to bottom.
 */
#include "features/selling/presentation/widgets/register_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/ui/card.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"

namespace kv {

namespace n = ui::tokens::neutral;

QVBoxLayout* registerCard(QWidget* page, int width, const QMargins& margins) {
    ui::setGround(page, QColor(n::n100));
    // The page must not have a layout yet, since Qt refuses a second one on the same widget.
    auto* outer = new QVBoxLayout(page);
    outer->addStretch(1);
    constexpr int room = 24;
    auto* card = new ui::Card({.ground = ui::color(ui::roles::surface),
                               .border = QColor(n::n200),
                               .radius = 20,
                               .shadow = ui::color(ui::roles::cardShadow),
                               .shadowBlur = 16,
                               .shadowOffsetY = 6,
                               .shadowRoom = room},
                              page);
    // The shadow is drawn inside the widget, so its room is added on both sides: a width of 400
    // gives 400 + 2 * 24 = 448.
    card->setFixedWidth(width + 2 * room);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(margins);
    column->setSpacing(0);
    // Centred by stretches, not by alignment, so the card's height follows its own width.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(card);
    centred->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);
    return column;
}

void addRoundBadge(QVBoxLayout* column, const QString& objectName, std::string_view icon, int iconSize,
                   const QColor& ink, const QColor& ground) {
    // The column must be installed on a widget, as the one from registerCard() is.
    QWidget* card = column->parentWidget();
    // Radius 36 is half of the 72 side, which makes the square a circle.
    auto* badge = new ui::Surface(ground, Qt::transparent, 36, card);
    badge->setObjectName(objectName);
    badge->setFixedSize(72, 72);
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(pos_ui::iconLabel(icon, iconSize, ink, badge), 0, Qt::AlignCenter);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(18);
}

}  // namespace kv
