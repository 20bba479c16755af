#pragma once

#include <QAbstractButton>

#include <string>
#include <string_view>

namespace kv::ui {

class Glide;

// A selectable chip (category filters, periods): a rounded pill with an optional leading icon; the
// selected one is filled with the accent. It is a checkable button: put chips in a QButtonGroup for
// one-of-many choices. Pressing shrinks it a little (150 ms).
class Chip : public QAbstractButton {
    Q_OBJECT
public:
    explicit Chip(const QString& text, std::string_view iconName = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::string icon_;
    Glide* hover_;
    Glide* press_;
};

}  // namespace kv::ui
