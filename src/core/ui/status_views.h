#pragma once

#include <QColor>
#include <QWidget>

#include <string>
#include <string_view>

class QLabel;

namespace kv::ui {

class Button;
class Spinner;

// What a list or screen shows when it has nothing: an icon on a tinted rounded tile, a title, a
// line of explanation and, optionally, one action button, centred.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QColor accent;      // the tile and its icon; invalid: the scheme's primary
        QColor titleColor;  // invalid: the scheme's text colours
        QColor textColor;
        int tileSize = 88;
    };

    EmptyState(std::string_view iconName, const Style& style, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& text);
    QString title() const;
    QString text() const;
    // Adds the action button (its look is the caller's) below the texts.
    void setAction(Button* button);
    Button* action() const { return action_; }

private:
    QLabel* title_;
    QLabel* text_;
    Button* action_ = nullptr;
};

// What shows while something loads: a spinner with an optional caption below or beside it. As a
// pill (`pill` on) it sits on a rounded dark ground, to float over a screen.
class LoadingState : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QColor spinner;  // invalid: the palette's highlight
        QColor textColor;
        int spinnerSize = 36;
        bool pill = false;
        QColor pillGround = QColor(0xFF1E1B4B);
    };

    explicit LoadingState(const Style& style, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
    QLabel* text_;
};

}  // namespace kv::ui
