#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <string>
#include <string_view>

class QLabel;

namespace kv::ui {

class Glide;
class StartLabel;
class IconTile;

// An on/off switch: a rounded track with a round thumb that slides (150 ms), the thumb at the end
// side when on. The track takes the colour when on.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QColor& onColor, QWidget* parent = nullptr, bool small = false);
    QSize sizeHint() const override;
    void setOnColor(const QColor& color);
    // A locked switch shows its state and ignores taps.
    void setLocked(bool locked) { locked_ = locked; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    QColor on_;
    bool small_;
    bool locked_ = false;
    Glide* slide_;
};

// A box that is on or off, a check box before its text: ticked, in green on a light green ground
// with a green border when on; an empty box in grey on white when off (the editors' "TVA" box). A
// tap flips it.
class TickBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit TickBox(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One switch line: the icon, the label with an optional subtitle (small, grey) under it, and a
// small switch at the end in the colour. On: the icon takes the colour and the label is dark; off:
// both slate grey. As a tile it sits in a pale rounded box with the icon in a light square.
class ToggleRow : public QWidget {
    Q_OBJECT
public:
    ToggleRow(std::string_view icon, const QString& label, const QString& subtitle, bool value,
              const QColor& color, QWidget* parent = nullptr, bool tile = false);

    void setTexts(const QString& label, const QString& subtitle);
    void setChecked(bool on);
    bool isChecked() const;
    ToggleSwitch* toggle() const { return switch_; }
    QString label() const;
    bool showsSubtitle() const;
    // The colour the icon and label show now.
    QColor iconColor() const { return iconColor_; }
    QColor labelColor() const;

Q_SIGNALS:
    // The user moved the switch.
    void toggled(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    std::string icon_;
    QColor color_;
    QColor iconColor_;
    bool tile_;
    IconTile* iconLabel_;
    StartLabel* label_;
    StartLabel* subtitle_;
    ToggleSwitch* switch_;
};

}  // namespace kv::ui
