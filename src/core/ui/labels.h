#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>

#include <string_view>

class QAbstractItemView;
class QHelpEvent;
class QLayout;
class QModelIndex;

namespace kv::ui {

// Texts from outside the program (the back office, the local database, a file, the user) are shown
// as typed, never read as markup: a name or a message that holds "<b>" or "<img src=…>" shows those
// characters, draws no picture and reads no file. Every label of the kit is a PlainLabel; rich text
// is used only where the code writes the markup itself and escapes what it puts in it.

// At most this many characters of such a text are shown; the whole text stays where it is kept.
inline constexpr qsizetype kShownTextLimit = 2000;

// `text` cut to `limit` characters, ending in "…" when it was longer (a character made of two UTF-16
// units is never split).
QString boundedText(const QString& text, qsizetype limit = kShownTextLimit);
// `text` bounded, with a chance to wrap (a zero-width space) within every run of more than 24
// characters without a blank: a long unbroken word wraps inside its box, rather than widening it or
// running out of it, and wraps cheaply.
QString wrappableText(const QString& text, qsizetype limit = kShownTextLimit);

// A label that shows its text as typed (Qt::PlainText; a plain QLabel guesses, and takes a text whose
// first line holds a tag for markup); the text it is made with is bounded. Texts set later are shown
// plain too; a long one from outside is given through boundedText or wrappableText.
class PlainLabel : public QLabel {
public:
    explicit PlainLabel(const QString& text = {}, QWidget* parent = nullptr);
    explicit PlainLabel(QWidget* parent) : PlainLabel(QString(), parent) {}
};

// A widget's tooltip, shown as typed and bounded (QToolTip too takes a text that looks like markup
// for markup): `widget->toolTip()` stays `text`.
void setPlainToolTip(QWidget* widget, const QString& text);
// Shows `text` as a tooltip at once, as typed and bounded (an empty text hides the tooltip shown).
void showPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget, const QRect& rect = {});
// An item view's tooltip for `index`: its Qt::ToolTipRole shown as typed and bounded (for a delegate's
// helpEvent), the tooltip going once the pointer leaves `itemRect` (in the viewport); false when the
// item has none.
bool showItemToolTip(QHelpEvent* event, QAbstractItemView* view, const QModelIndex& index,
                     const QRect& itemRect);

// A label whose text starts at the start side of the layout whatever the text's own direction: an
// English name on an Arabic screen sits on the right like the Arabic texts around it. Centred
// labels stay centred.
class StartLabel : public PlainLabel {
public:
    explicit StartLabel(const QString& text = {}, QWidget* parent = nullptr);
    void setInk(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void align();
};

// A label in the kit's type at a pixel size, weight and colour.
StartLabel* textLabel(const QString& text, qreal pixelSize, QFont::Weight weight, const QColor& color,
                      QWidget* parent);
// An icon of the icon font as a fixed-size label.
QLabel* iconLabel(std::string_view icon, int size, const QColor& color, QWidget* parent);

// An icon on a rounded tinted square (the icon boxes of placeholders, headers and tiles).
class IconTile : public PlainLabel {
public:
    IconTile(int size, qreal radius, QWidget* parent);
    void set(std::string_view icon, int iconSize, const QColor& ink, const QColor& ground);
    QColor ground() const { return ground_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    QColor ground_;
};

// Removes and deletes every item of a layout (nested layouts included).
void clearLayout(QLayout* layout);

}  // namespace kv::ui
