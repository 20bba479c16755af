#pragma once

#include <QAbstractButton>
#include <QColor>

#include <string>
#include <string_view>

namespace kv::ui {

class Glide;

// A choice among a few (languages, currencies, formats, connection modes, product types): a
// rounded chip with an optional leading text (a flag) or icon, its text, an optional caption under
// it, and a check mark when chosen. The chosen chip is filled with its colour (white ink), or
// tinted with a coloured border; it glides between the two (150 ms). A tap only asks: the owner
// chooses (setChecked), so one of many stays chosen.
class ChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        QColor color;            // invalid: the highlight role
        bool filled = true;      // chosen: filled with the colour; else a faint tint of it
        qreal border = 2;        // the chosen chip's border width
        bool showCheck = false;  // a check mark after the text when chosen
        qreal textSize = 14;
        QFont::Weight weight = QFont::DemiBold;
        int height = 44;
    };

    ChoiceChip(const QString& text, const Style& style, QWidget* parent = nullptr);
    void setLeading(const QString& text);
    void setIcon(std::string_view icon);
    void setCaption(const QString& caption);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    Style style_;
    QString leading_;
    std::string icon_;
    QString caption_;
    Glide* chosen_;
};

}  // namespace kv::ui
