#include "features/selling/presentation/widgets/locked_pos_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/ui/button.h"
#include "core/ui/card.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"

namespace kv {

namespace n = ui::tokens::neutral;

LockedPosArea::LockedPosArea(std::function<void()> openRegister, std::function<void()> retry,
                             std::optional<QString> errorText, QWidget* parent)
    : QWidget(parent), openRegister_(std::move(openRegister)), retry_(std::move(retry)) {
    setObjectName(QStringLiteral("LockedPosArea"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#LockedPosArea { background: %1; }").arg(QColor(n::n100).name()));
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    constexpr int room = 24;
    auto* card = new ui::Card({.ground = Qt::white,
                               .border = QColor(n::n200),
                               .radius = 20,
                               .shadow = QColor::fromRgba(0x1F000000),
                               .shadowBlur = 16,
                               .shadowOffsetY = 6,
                               .shadowRoom = room},
                              this);
    card->setFixedWidth(440 + 2 * room);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 28);
    column->setSpacing(0);

    auto* badge = new QWidget(card);
    badge->setObjectName(QStringLiteral("lockBadge"));
    badge->setFixedSize(72, 72);
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->setStyleSheet(
        QStringLiteral("#lockBadge { background: %1; border-radius: 36px; }").arg(QColor(n::n100).name()));
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(pos_ui::iconLabel("lock", 36, QColor(n::n500), badge), 0, Qt::AlignCenter);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(18);

    auto* title =
        pos_ui::textLabel(QStringLiteral("Register is Closed"), 22, QFont::Bold, QColor(n::n900), card);
    title->setObjectName(QStringLiteral("lockedTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(8);
    message_ = pos_ui::textLabel({}, 14, QFont::Normal, QColor(n::n500), card);
    message_->setObjectName(QStringLiteral("lockedMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    column->addWidget(message_);
    column->addSpacing(24);

    open_ = new ui::Button(ui::Button::Variant::Filled, QStringLiteral("Open Register"),
                           "play_circle_outline", card);
    open_->setObjectName(QStringLiteral("openRegisterButton"));
    open_->setControlHeight(48);
    open_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(open_, &QAbstractButton::clicked, this, [this] {
        if (openRegister_) openRegister_();
    });
    column->addWidget(open_);
    retryButton_ = new ui::Button(ui::Button::Variant::Outlined, QStringLiteral("Retry"), "refresh", card);
    retryButton_->setObjectName(QStringLiteral("retryButton"));
    retryButton_->setControlHeight(44);
    retryButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(retryButton_, &QAbstractButton::clicked, this, [this] {
        if (retry_) retry_();
    });
    column->addSpacing(10);
    column->addWidget(retryButton_);

    // Centred by stretches, not by alignment, so the card's height follows its own width.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(card);
    centred->addStretch(1);
    outer->addLayout(centred);
    outer->addStretch(1);
    setErrorText(std::move(errorText));
}

void LockedPosArea::setErrorText(std::optional<QString> errorText) {
    errorText_ = std::move(errorText);
    message_->setText(
        errorText_ ? QStringLiteral("Could not load shift: ") + *errorText_
                   : QStringLiteral("No active register session.\nOpen the register to start selling."));
    retryButton_->setVisible(errorText_.has_value());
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
