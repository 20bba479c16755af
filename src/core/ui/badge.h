#pragma once

#include <QColor>
#include <QWidget>

#include <string>
#include <string_view>

namespace kv::ui {

// A small label on a tinted, rounded ground: the colour at 15 % with a border at 30 % and the text
// in the colour itself (lightened a little on dark screens), with an optional leading icon. Shown in
// capitals with wide letter spacing when `capitals` is on (never spaced in Arabic).
class Badge : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QColor color;
        qreal groundOpacity = 0.15, borderOpacity = 0.3, textOpacity = 0.9;
        QColor textColor;  // invalid: the colour itself
        qreal pixelSize = 10;
        bool capitals = true;
        qreal letterSpacing = 1.4;
        qreal radius = 6;
        int paddingX = 10, paddingY = 4;
    };

    Badge(const QString& text, const Style& style, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // The text as shown (capitals when asked for).
    QString shownText() const;
    const Style& style() const { return style_; }
    void setIconName(std::string_view name);

    QSize sizeHint() const override;

    // The size a badge of `text` takes, and a badge painted into `box` (for item delegates); with an
    // empty text and an icon, the icon alone, centred.
    static QSizeF measure(const QString& text, const Style& style, const QFont& base);
    static void paint(QPainter& painter, const QRectF& box, const QString& text, const Style& style,
                      const QFont& base, Qt::LayoutDirection direction = Qt::LeftToRight,
                      std::string_view icon = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;

    QString text_;
    Style style_;
    std::string icon_;
};

}  // namespace kv::ui
