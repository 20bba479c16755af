#pragma once

#include <QAbstractButton>
#include <QColor>

#include <string>
#include <string_view>

#include "core/ui/theme.h"

class QVariantAnimation;

namespace kv::ui {

class Glide;

// The one button of the kit: filled, tonal, outlined, text or icon-only, with an optional leading
// icon from the icon font. Hover and press lay a state layer of the ink colour over the ground (8 %
// and 14 %), gliding in and out; a disabled button is greyed. In a right-to-left layout the icon
// leads from the right and directional icons turn round. While busy it shows a spinner in the ink
// colour instead of its content.
class Button : public QAbstractButton {
    Q_OBJECT
public:
    enum class Variant { Filled, Tonal, Outlined, Text, Icon };

    // Colours that replace the scheme's; invalid ones keep the variant's own. A gradient (both ends
    // valid) replaces the ground, from the top left to the bottom right corner.
    struct Colors {
        QColor ground, ink, border;
        QColor gradientFrom, gradientTo;
        QColor disabledGround, disabledInk, disabledBorder;
    };

    explicit Button(Variant variant, const QString& text = {}, std::string_view iconName = {},
                    QWidget* parent = nullptr);

    Variant variant() const { return variant_; }
    QString iconName() const { return QString::fromStdString(icon_); }
    void setIconName(std::string_view name);
    void setColors(const Colors& colors);
    void setRadius(qreal radius);
    void setIconPixelSize(int size);
    void setTextStyle(const tokens::TextStyle& style);
    // The height, and for icon buttons the width too.
    void setControlHeight(int height);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QColor ground, ink, border;
    };
    Look look() const;

    Variant variant_;
    std::string icon_;
    Colors colors_;
    qreal radius_ = tokens::radius::md;
    int iconSize_ = 20;
    int height_ = tokens::height::medium;
    tokens::TextStyle textStyle_ = tokens::type::button;
    bool busy_ = false;
    Glide* hover_;
    Glide* press_;
    QVariantAnimation* spin_;
};

}  // namespace kv::ui
