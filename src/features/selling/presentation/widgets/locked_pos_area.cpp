/*
 * Puts a card in place of the selling area, with one button that runs the open callback and one
 * that runs the retry callback. The constructor creates the labels and buttons without text and
 * ends in setErrorText, which stores the error, lets translate write the wording and shows or
 * hides the retry button. A language change runs translate again on the stored error, so the card
 * keeps its state and only its words change.
 */
#include "features/selling/presentation/widgets/locked_pos_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/widgets/register_card.h"

namespace kv {

namespace n = ui::tokens::neutral;

LockedPosArea::LockedPosArea(std::function<void()> openRegister, std::function<void()> retry,
                             std::optional<QString> errorText, QWidget* parent)
    : QWidget(parent), openRegister_(std::move(openRegister)), retry_(std::move(retry)) {
    setObjectName(QStringLiteral("LockedPosArea"));
    QVBoxLayout* column = registerCard(this, 440, {32, 32, 32, 28});
    // The widget that holds the column is the card itself; labels and buttons are created as its
    // children, so Qt deletes them with it.
    QWidget* card = column->parentWidget();

    addRoundBadge(column, QStringLiteral("lockBadge"), "lock", 36, QColor(n::n500), QColor(n::n100));

    title_ = pos_ui::textLabel({}, 22, QFont::Bold, QColor(n::n900), card);
    title_->setObjectName(QStringLiteral("lockedTitle"));
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    column->addSpacing(8);
    message_ = pos_ui::textLabel({}, 14, QFont::Normal, QColor(n::n500), card);
    message_->setObjectName(QStringLiteral("lockedMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    column->addWidget(message_);
    column->addSpacing(24);

    open_ = new ui::Button(ui::Button::Variant::Filled, {}, "play_circle_outline", card);
    open_->setObjectName(QStringLiteral("openRegisterButton"));
    open_->setControlHeight(48);
    open_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The test matters because calling an empty std::function throws std::bad_function_call;
    // without a callback the tap does nothing.
    connect(open_, &QAbstractButton::clicked, this, [this] {
        if (openRegister_) openRegister_();
    });
    column->addWidget(open_);
    retryButton_ = new ui::Button(ui::Button::Variant::Outlined, {}, "refresh", card);
    retryButton_->setObjectName(QStringLiteral("retryButton"));
    retryButton_->setControlHeight(44);
    retryButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(retryButton_, &QAbstractButton::clicked, this, [this] {
        if (retry_) retry_();
    });
    column->addSpacing(10);
    column->addWidget(retryButton_);

    // This has to stay last: it reaches translate, which writes to both labels and both buttons
    // through their pointers.
    setErrorText(std::move(errorText));
}

void LockedPosArea::setErrorText(std::optional<QString> errorText) {
    // Stored before translate runs, since translate picks the message from errorText_. An empty
    // but present string still counts as an error and shows the retry button; only std::nullopt
    // hides it.
    errorText_ = std::move(errorText);
    translate();
    retryButton_->setVisible(errorText_.has_value());
}

void LockedPosArea::translate() {
    //% "Register is Closed"
    title_->setText(kv::tr("register_is_closed"));
    // With the error "timeout", the %1 of the translated sentence becomes "timeout"; without an
    // error the message is two sentences on two lines.
    if (errorText_) {
        //% "Could not load shift: %1"
        message_->setText(kv::tr("shift_not_loaded").arg(*errorText_));
    } else {
        //% "No active register session."
        const QString missing = kv::tr("register_session_missing");
        //% "Open the register to start selling."
        message_->setText(missing + QLatin1Char('\n') + kv::tr("open_register_to_sell"));
    }
    open_->setText(kv::tr("open_register"));
    retryButton_->setText(kv::tr("retry"));
}

void LockedPosArea::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) translate();
}

QString LockedPosArea::messageText() const {
    return message_->text();
}

QAbstractButton* LockedPosArea::openButton() const {
    return open_;
}

QAbstractButton* LockedPosArea::retryButton() const {
    return retryButton_;
}

}  // namespace kv
