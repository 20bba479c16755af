#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/dialog.h"

#include "core/ui/badge.h"
#include "core/ui/button.h"
#include "features/settings/presentation/bloc/settings_notice.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;

namespace kv::ui {
class Glide;
}

namespace kv::settings_ui {

// The settings dialog's own colours: they stay the same whatever accent the user picks.
namespace color {
inline constexpr QRgb blue = 0xFF2563EB, green = 0xFF16A34A, red = 0xFFEF4444, orange = 0xFFEA580C,
                      purple = 0xFF7C3AED, teal = 0xFF0F766E, navy = 0xFF0F172A, ink = 0xFF0F172A,
                      body = 0xFF334155, grey = 0xFF64748B, faint = 0xFF94A3B8, border = 0xFFE2E8F0,
                      pale = 0xFFF1F5F9, paleBox = 0xFFF8FAFC, lightBlue = 0xFFDBEAFE, amber = 0xFFF59E0B,
                      paleAmber = 0xFFFFFBEB, paleRed = 0xFFFEF2F2;
}

// The texts of a tab, set now and again whenever the interface language changes.
class Texts {
public:
    void add(std::function<void()> apply) {
        apply();
        appliers_.push_back(std::move(apply));
    }
    void apply() const {
        for (const auto& f : appliers_) f();
    }

private:
    std::vector<std::function<void()>> appliers_;
};

// A label in the dialog's look.
QLabel* label(const QString& text, qreal pixelSize, QFont::Weight weight, QColor color, QWidget* parent);
// An icon from the icon font as a label.
QLabel* iconLabel(std::string_view icon, int size, QColor color, QWidget* parent);

// A white card with a thin grey border: a title row (icon, bold title, optional trailing element at
// the end), a divider, then the content.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    SectionCard(std::string_view icon, QColor iconColor, QWidget* parent);
    void setTitle(const QString& title);
    QString title() const;
    void setTrailing(QWidget* trailing);
    QVBoxLayout* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QHBoxLayout* titleRow_;
    QVBoxLayout* body_;
};

// An on/off switch: a rounded track with a round thumb that slides (150 ms).
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QColor onColor, QWidget* parent = nullptr, bool small = false);
    QSize sizeHint() const override;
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
    ui::Glide* slide_;
};

// A switch row in a pale rounded box: the icon in a small light-blue square, the title, the
// subtitle under it, and the switch at the end.
class ToggleTile : public QWidget {
    Q_OBJECT
public:
    ToggleTile(std::string_view icon, QWidget* parent);
    void setTexts(const QString& title, const QString& subtitle);
    ToggleSwitch* toggle() const { return toggle_; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* subtitle_;
    ToggleSwitch* toggle_;
};

// A choice among a few (languages, currencies, formats, connection modes): a rounded chip with an
// optional leading text (a flag) or icon, its text, an optional caption under it, and a check mark
// when chosen. The chosen chip is filled with its colour (white ink), or tinted with a coloured
// border; glides between the two (150 ms).
class ChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        QColor color = QColor(color::blue);
        bool filled = true;      // chosen: filled with the colour; else a faint tint of it
        qreal border = 2;        // the chosen chip's border width
        bool showCheck = false;  // a check mark after the text when chosen
        qreal textSize = 14;
        QFont::Weight weight = QFont::DemiBold;
        int height = 44;
    };

    ChoiceChip(const QString& text, const Style& style, QWidget* parent = nullptr);
    void setLeading(const QString& text);  // e.g. a flag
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
    ui::Glide* chosen_;
};

// The dialog's buttons: filled in the colour (white icon and label), or outlined in it.
ui::Button* actionButton(QColor color, std::string_view icon, const QString& text, bool outlined,
                         QWidget* parent);
// A text button for a section card's header: the icon and label in `ink` on no ground.
ui::Button* headerTextButton(std::string_view icon, QColor ink, QWidget* parent);
// A small square button tinted with the colour, holding the icon, with a tooltip.
ui::Button* miniIconButton(std::string_view icon, const QString& tooltip, QColor color, QWidget* parent);
// A small rounded badge: the text in small bold letters in `ink` on `ground`.
ui::Badge* miniChip(const QString& text, QColor ground, QColor ink, QWidget* parent);
// A small status dot.
QWidget* statusDot(QColor color, QWidget* parent);

// A faint large icon centred above a message in small grey text.
class SmallEmptyState : public QWidget {
    Q_OBJECT
public:
    SmallEmptyState(std::string_view icon, const QString& message, QWidget* parent);
    QString message() const;

private:
    QLabel* message_;
};

// A square that shows an image file scaled to fit, or a placeholder icon (and text) when the file is
// missing or cannot be read; its border is accent blue when highlighted.
class LogoBox : public QWidget {
    Q_OBJECT
public:
    LogoBox(int size, std::string_view placeholderIcon, QWidget* parent);
    // Reads the file again (it may have appeared or gone since).
    void setPath(const QString& path, bool highlight);
    void setPlaceholderText(const QString& text);
    bool showsImage() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string placeholderIcon_;
    QString placeholderText_;
    QImage image_;
    bool highlight_ = false;
};

// Whether `path` names an existing file.
bool fileExists(const QString& path);

// A labelled one-line field: the grey label above a kit text field with a leading icon.
class LabelledField : public QWidget {
    Q_OBJECT
public:
    LabelledField(std::string_view icon, QWidget* parent);
    void setTexts(const QString& label, const QString& hint);
    QLineEdit* field() const { return field_; }
    // Sets the text only when it differs, so typing keeps its cursor.
    void showText(const QString& text);

private:
    QLabel* label_;
    QLineEdit* field_;
};

// The options of the settings' smaller dialogs: a white card of `width` with corners of 16 and no
// padding (their header band and sections are edge to edge); editors keep their card on a click
// beside it.
ui::Dialog::Options whiteCardOptions(int width, bool outsideClickCloses = true);

// The dark band across the top of such a card, its top corners rounded like the card's.
class HeaderBand : public QWidget {
public:
    explicit HeaderBand(QColor ground, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ground_;
};

// A coloured information box: an icon and a wrapped text.
QWidget* infoBanner(std::string_view icon, const QString& text, QColor ink, QColor ground, QColor border,
                    QWidget* parent);

// A column that scrolls, on the content area's pale ground.
QScrollArea* scrollingColumn(QWidget* content, QWidget* parent);

// Removes and deletes every item of a layout.
void clearLayout(QLayout* layout);

// Shows a notice of the dialog in the window of `widget`.
void postNotice(QWidget* widget, const SettingsNotice& notice, QObject* owner = nullptr);

}  // namespace kv::settings_ui
