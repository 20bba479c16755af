#pragma once

#include <QAbstractButton>
#include <QColor>

#include <string>

namespace kv::ui {

class Glide;

// A tappable card of one staff role: an icon square, the role's label (13, semi-bold) and its
// description (11, grey) under it. Chosen: a light fill of the role's colour, a border of it, a
// tinted icon square, the icon and the label in the colour, and a check mark in the colour at the
// end. Not chosen: white, a light grey border, a grey icon square and icon, a dark label. The look
// changes over 140 ms. A tap only asks: the owner chooses (setChecked).
class RoleCard : public QAbstractButton {
    Q_OBJECT
public:
    struct Role {
        QString key;
        QString label;
        QString description;
        std::string icon;
        QColor color;
    };

    RoleCard(Role role, QWidget* parent = nullptr);

    const Role& role() const { return role_; }
    void setTexts(const QString& label, const QString& description);
    // Whether the check mark shows (the card is chosen and has finished gliding in).
    bool showsCheck() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Role role_;
    Glide* chosen_;
    Glide* hover_;
};

}  // namespace kv::ui
