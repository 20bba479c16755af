/*
 * Provides styled text inputs whose content can be restricted as the user types. A filter is a
 * function from the text to the part of it that may stay; TextField runs it after each user edit
 * and writes back the result when it differs. NumberField builds on this with a decimal filter and
 * a fixed left-to-right direction, so it watches its parent to learn which side its icon belongs
 * on. Looks come from style sheets, which are rebuilt as a whole when the error state changes.
 */
#include "core/ui/text_field.h"

#include <QAction>
#include <QEvent>

#include "core/ui/icon.h"
#include "core/ui/theme.h"

namespace kv::ui {

namespace filters {

// Keeps the longest leading part that reads as an unsigned number and drops all that follows. With
// two decimals, "12.345" becomes "12.34" and "1.2.3" becomes "1.2"; with none, "12.5" becomes
// "12". A minus sign in front leaves nothing.
InputFilter decimal(int decimals) {
    return [decimals](const QString& text) {
        qsizetype end = 0;
        bool point = false;
        int after = 0;
        for (; end < text.size(); ++end) {
            const QChar c = text.at(end);
            // The explicit range admits ASCII digits alone; QChar::isDigit would also accept those
            // of other scripts.
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                if (point && after == decimals) break;
                if (point) ++after;
            } else if (c == QLatin1Char('.') && !point && decimals > 0) {
                point = true;
            } else {
                break;
            }
        }
        return text.left(end);
    };
}

// Unlike decimal, this skips unwanted characters and reads on, so "12-34" becomes "1234". The
// limit counts the digits kept, and zero or less means no limit.
InputFilter digits(int maxLength) {
    return [maxLength](const QString& text) {
        QString kept;
        for (QChar c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) kept += c;
        }
        return maxLength > 0 ? kept.left(maxLength) : kept;
    };
}

InputFilter maxLength(int length) {
    return [length](const QString& text) { return text.left(length); };
}

}  // namespace filters

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    setMinimumHeight(tokens::height::medium + 4);
    // textEdited comes from user edits and not from setText, so writing the filtered text back
    // does not call this again. For the same reason, text set by code is not filtered here.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!filter_) return;
        const QString kept = filter_(text);
        if (kept == text) return;
        // Taken before setText, which moves the cursor to the end, and held within the shorter
        // text.
        const int cursor = static_cast<int>(std::min<qsizetype>(cursorPosition(), kept.size()));
        setText(kept);
        setCursorPosition(cursor);
    });
    restyle();
}

void TextField::setFilter(InputFilter filter) {
    filter_ = std::move(filter);
    // Text already in the field is filtered at once; an empty filter leaves it alone and lifts the
    // restriction.
    if (filter_) setText(filter_(text()));
}

void TextField::setLeadingIcon(std::string_view iconName) {
    // Deleting a QAction also takes it off the widget, so a second call replaces the icon and does
    // not add another.
    delete leadingIcon_;
    leadingIcon_ =
        addAction(icon::qicon(iconName, currentScheme().onSurfaceVariant), QLineEdit::LeadingPosition);
    placeLeadingIcon();
}

void TextField::placeLeadingIcon() {}

void TextField::setError(bool error) {
    error_ = error;
    restyle();
}

void TextField::restyle() {
    const ColorScheme& s = currentScheme();
    const QString border = (error_ ? s.error : s.outlineVariant).name();
    const QString focus = (error_ ? s.error : s.primary).name();
    // The focused border is one pixel thicker and its padding one pixel smaller, so the text stays
    // put: 1 + 6 equals 2 + 5, and 1 + 12 equals 2 + 11.
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: %3px; padding: 6px 12px; "
                                 "background: white; color: %4; }"
                                 "QLineEdit:focus { border: 2px solid %2; padding: 5px 11px; }")
                      .arg(border, focus)
                      .arg(tokens::radius::sm)
                      .arg(s.onSurface.name()));
}

NumberField::NumberField(int decimals, QWidget* parent) : TextField(parent) {
    setFilter(filters::decimal(decimals));
    // Amounts read left to right in Arabic too.
    setLayoutDirection(Qt::LeftToRight);
    watchedParent_ = parentWidget();
    if (watchedParent_) watchedParent_->installEventFilter(this);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

bool NumberField::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // The field's own direction is fixed, so the form's changes of direction are watched on its parent.
        if (watchedParent_) watchedParent_->removeEventFilter(this);
        watchedParent_ = parentWidget();
        if (watchedParent_) watchedParent_->installEventFilter(this);
        placeLeadingIcon();
    }
    return TextField::event(event);
}

bool NumberField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedParent_ && event->type() == QEvent::LayoutDirectionChange) placeLeadingIcon();
    // The event is watched and not consumed, so the parent still handles its own change of
    // direction.
    return TextField::eventFilter(watched, event);
}

void NumberField::placeLeadingIcon() {
    // Without an icon the alignment is left as it was, too.
    if (!leadingIcon_) return;
    const bool rightToLeft = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    // Laid out left to right, the trailing position is the right side.
    removeAction(leadingIcon_);
    addAction(leadingIcon_, rightToLeft ? QLineEdit::TrailingPosition : QLineEdit::LeadingPosition);
    setAlignment((rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

// Gives no value for text that is not a number, such as an empty field or the lone "." that the
// decimal filter lets through, so callers can tell an empty field from zero.
std::optional<double> NumberField::value() const {
    bool ok = false;
    const double v = text().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Replaces the field's whole style sheet. On a TextField, a later setError calls restyle and
// brings the border and background back.
void makeBare(QLineEdit* field, const QColor& ink, bool flush) {
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; %2}")
                             .arg(ink.name(), flush ? QStringLiteral("padding: 0; ") : QString()));
}

// The colours are read once, here, and written into the sheet as fixed values.
TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 10px; padding: 4px 8px; "
                       "background: %2; } QPlainTextEdit:focus { border: 2px solid %3; }")
            .arg(color(roles::outlineStrong).name(), color(roles::surfaceMuted).name(),
                 color(roles::highlight).name()));
}

}  // namespace kv::ui
