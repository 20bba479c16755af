#pragma once

#include <QAbstractButton>
#include <QColor>

#include <string>
#include <string_view>
#include <vector>

class QLayout;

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

// A few choice chips, one of them chosen: side by side in equal widths, or in a grid of `columns`
// (long names, two by two). A tap tells `chosen` with the chip's index; the owner chooses.
class ChoiceChips : public QWidget {
    Q_OBJECT
public:
    explicit ChoiceChips(int columns = 0, QWidget* parent = nullptr);

    ChoiceChip* add(const QString& text, const ChoiceChip::Style& style, std::string_view icon = {});
    void setChosen(int index);
    ChoiceChip* chip(int index) const { return chips_.at(static_cast<std::size_t>(index)); }
    int count() const { return static_cast<int>(chips_.size()); }

Q_SIGNALS:
    void chosen(int index);

private:
    int columns_;
    QLayout* layout_;
    std::vector<ChoiceChip*> chips_;
};

}  // namespace kv::ui
