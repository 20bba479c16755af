#pragma once

#include <QColor>
#include <QWidget>

#include <string_view>

class QHBoxLayout;
class QVBoxLayout;

namespace kv::ui {

class StartLabel;

// A white card with a light border: a heading line with the icon in the colour and the title
// (bold, dark), an optional trailing element at its end, an optional divider, then the content.
// The editors' and the settings' sections.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    struct Style {
        qreal titleSize = 14;
        bool divider = false;
        int iconSize = 18;
    };

    SectionCard(std::string_view icon, const QString& title, const QColor& color, QWidget* parent = nullptr);
    SectionCard(std::string_view icon, const QString& title, const QColor& color, const Style& style,
                QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void setTrailing(QWidget* trailing);
    // The content's column.
    QVBoxLayout* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StartLabel* title_;
    QHBoxLayout* titleRow_;
    QVBoxLayout* body_;
};

}  // namespace kv::ui
