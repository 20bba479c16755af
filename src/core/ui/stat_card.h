#pragma once

#include <QColor>
#include <QWidget>

#include <string_view>

class QLabel;

namespace kv::ui {

// A counter chip above a table: the icon, the value in bold and the label in a smaller, paler
// line, all in the tone's colour, on a light tint of it with a faint border. The value is text: a
// count, or an amount already formatted.
class StatCard : public QWidget {
    Q_OBJECT
public:
    StatCard(std::string_view icon, const QString& value, const QString& label, const QColor& color,
             QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setLabel(const QString& label);
    QString value() const;
    QString label() const;
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    QLabel* value_;
    QLabel* label_;
};

}  // namespace kv::ui
