#pragma once

#include <QColor>
#include <QWidget>

namespace kv::ui {

// A round avatar: a two-colour gradient (top left to bottom right) with the initials in white, an
// optional rim and a soft glow in a given colour.
class Avatar : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QColor from, to;
        QColor rim;   // invalid: none
        QColor glow;  // invalid: none
        qreal textScale = 0.42;
    };

    Avatar(int diameter, const QString& initials, const Style& style, QWidget* parent = nullptr);
    QString initials() const { return initials_; }

    // Paints an avatar into `box` (used by item delegates as well).
    static void paint(QPainter& painter, const QRectF& box, const QString& initials, const Style& style,
                      const QFont& base);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initials_;
    Style style_;
};

}  // namespace kv::ui
