#pragma once

#include <QColor>
#include <QMargins>

#include <string_view>

class QVBoxLayout;
class QWidget;

namespace kv {

// The register screens' look (closed, closed with its summary, opening): the page on the sunken
// ground with one white card, softly shadowed, in its middle. Gives the card's column; the card is
// `width` wide inside its shadow's room.
QVBoxLayout* registerCard(QWidget* page, int width, const QMargins& margins);

// The round badge at the top of such a card: the icon in its ink on a round ground, centred.
void addRoundBadge(QVBoxLayout* column, const QString& objectName, std::string_view icon, int iconSize,
                   const QColor& ink, const QColor& ground);

}  // namespace kv
