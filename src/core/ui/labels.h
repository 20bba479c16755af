#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

#include <string_view>

class QLayout;

namespace kv::ui {

// A label whose text starts at the start side of the layout whatever the text's own direction: an
// English name on an Arabic screen sits on the right like the Arabic texts around it. Centred
// labels stay centred.
class StartLabel : public QLabel {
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
class IconTile : public QLabel {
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
