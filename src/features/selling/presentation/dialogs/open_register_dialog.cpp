/*
 * Asks for the cash a register is opened with and hands the amount to a callback, as a form that
 * can sit in a modal dialog or in a full screen. Typing and the preset chips both end up as text
 * in the amount field, and confirm() is the one place that reads it, on Enter or on the button.
 * The form never closes itself: the dialog function wraps the callbacks to do so, while the screen
 * passes them on unchanged. Translated texts are set in retranslate(), which runs at construction
 * and again on a language change.
 */
#include "features/selling/presentation/dialogs/open_register_dialog.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/card.h"
#include "core/ui/chip.h"
#include "core/ui/dialog.h"
#include "core/ui/flow_layout.h"
#include "core/ui/key_guard.h"
#include "core/ui/painting.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/logic/register_figures.h"
#include "features/selling/presentation/widgets/register_card.h"

namespace kv {
namespace {

constexpr int kFadeMs = 400;
constexpr int kCardWidth = 480;

// The amount box: the currency at the start, the amount large at the end.
QWidget* amountBox(const QString& currency, ui::NumberField* field, QWidget* parent) {
    namespace n = ui::tokens::neutral;
    auto* box = new ui::Surface(QColor(n::n50), QColor(n::n200), 12, parent);
    box->setObjectName(QStringLiteral("amountBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(20, 8, 16, 8);
    row->setSpacing(12);
    auto* unit = pos_ui::textLabel(currency, 22, QFont::DemiBold, QColor(n::n500), box);
    unit->setObjectName(QStringLiteral("currencyLabel"));
    row->addWidget(unit);
    field->setParent(box);
    pos_ui::alignAmountToEnd(field);
    field->setPlaceholderText(QStringLiteral("0.00"));
    field->setFont(ui::sizedFont(parent->font(), 34, QFont::Bold));
    ui::makeBare(field, QColor(n::n900));
    field->setMinimumHeight(56);
    row->addWidget(field, 1);
    return box;
}

}  // namespace

// The arguments are moved into members, so the body below must use the members; the parameters may
// be empty by then.
OpenRegisterDialog::OpenRegisterDialog(QString cashierName, QString branchName, QString currency,
                                       OnOpen onOpen, QWidget* parent, OnSwitchUser onSwitchUser)
    : QWidget(parent),
      cashierName_(std::move(cashierName)),
      branchName_(std::move(branchName)),
      currency_(std::move(currency)),
      onOpen_(std::move(onOpen)),
      onSwitchUser_(std::move(onSwitchUser)) {
    namespace n = ui::tokens::neutral;
    setObjectName(QStringLiteral("OpenRegisterDialog"));
    const ui::ColorScheme& scheme = ui::currentScheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The badge with the gap under it, shown or hidden as one.
    badge_ = new QWidget(this);
    auto* badgeRow = new QVBoxLayout(badge_);
    badgeRow->setContentsMargins(0, 0, 0, 16);
    auto* badge = new ui::Surface(scheme.primaryContainer, Qt::transparent, 32, badge_);
    badge->setObjectName(QStringLiteral("registerBadge"));
    badge->setFixedSize(64, 64);
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(pos_ui::iconLabel("point_of_sale", 34, scheme.primary, badge), 0, Qt::AlignCenter);
    badgeRow->addWidget(badge, 0, Qt::AlignHCenter);
    column->addWidget(badge_);

    title_ = pos_ui::textLabel({}, 24, QFont::Bold, QColor(n::n900), this);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    column->addSpacing(4);
    subtitle_ = pos_ui::textLabel(cashierName_ + QStringLiteral(" \u00b7 ") + branchName_, 14, QFont::Normal,
                                  QColor(n::n500), this);
    subtitle_->setObjectName(QStringLiteral("subtitle"));
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setWordWrap(true);
    column->addWidget(subtitle_);
    column->addSpacing(24);

    amount_ = new ui::NumberField(2, this);
    amount_->setObjectName(QStringLiteral("openingAmount"));
    amount_->setText(QStringLiteral("0.00"));
    column->addWidget(amountBox(currency_, amount_, this));
    connect(amount_, &QLineEdit::returnPressed, this, [this] { confirm(); });
    column->addSpacing(8);
    caption_ = pos_ui::textLabel({}, 13, QFont::Normal, QColor(n::n500), this);
    caption_->setAlignment(Qt::AlignCenter);
    column->addWidget(caption_);
    column->addSpacing(16);

    auto* chips = new QWidget(this);
    auto* flow = new ui::FlowLayout(chips, {.spacing = 8, .centred = true, .narrow = true});
    // chips_ keeps the order of kOpeningPresets: retranslate() pairs the two by index.
    for (double preset : register_form::kOpeningPresets) {
        auto* chip = new ui::Chip({}, {}, chips);
        // A chip only writes its amount into the field, which may be edited afterwards, so it
        // keeps no checked state.
        chip->setCheckable(false);
        chip->setObjectName(QStringLiteral("preset_%1").arg(preset, 0, 'f', 0));
        connect(chip, &QAbstractButton::clicked, this,
                [this, preset] { amount_->setText(register_form::amountText(preset)); });
        flow->addWidget(chip);
        chips_.append(chip);
    }
    column->addWidget(chips);
    column->addSpacing(24);

    open_ = new ui::Button(ui::Button::Variant::Filled, {}, "lock_open", this);
    open_->setObjectName(QStringLiteral("openRegisterButton"));
    open_->setControlHeight(52);
    open_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(open_, &QAbstractButton::clicked, this, [this] { confirm(); });
    column->addWidget(open_);
    // An empty callback means no button: switchUser_ stays null, which retranslate() tests for.
    if (onSwitchUser_) {
        column->addSpacing(8);
        switchUser_ = new ui::Button(ui::Button::Variant::Text, {}, "logout", this);
        switchUser_->setObjectName(QStringLiteral("switchUserButton"));
        connect(switchUser_, &QAbstractButton::clicked, this, [this] {
            if (onSwitchUser_) onSwitchUser_();
        });
        column->addWidget(switchUser_, 0, Qt::AlignHCenter);
    }

    // Comes after the labels, chips and buttons exist, as it writes to title_, caption_ and open_
    // without a null test.
    retranslate();

    // The widget owns its effect: replacing it with nullptr when the fade ends deletes it, and the
    // animation deletes itself as it stops. Opacity starts at 0 so the form is not seen in full
    // before the first step.
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(kFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(ui::easeOutCurve());
    // Once shown in full the effect goes: it would only cost painting time.
    connect(animation, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);

    // Keys typed for the screen before (the Enter after a PIN) never open the register; the amount
    // takes the keyboard as the form appears.
    ui::guardKeys(this, amount_);
}

QAbstractButton* OpenRegisterDialog::openButton() const {
    return open_;
}

QAbstractButton* OpenRegisterDialog::switchUserButton() const {
    return switchUser_;
}

// Returns early when nothing changes, since fitCard() calls this on each resize: with the badge
// showing and shown true, both sides of the test are false.
void OpenRegisterDialog::setBadgeShown(bool shown) {
    // Not isVisible(): the form may not be on screen yet.
    if (badge_->isHidden() == !shown) return;
    badge_->setVisible(shown);
}

bool OpenRegisterDialog::badgeShown() const {
    return !badge_->isHidden();
}

// 64 for the badge plus the 16 margin below it, so 80. The holder's size hint does not depend on
// its being shown, which fitCard() needs when the badge is hidden.
int OpenRegisterDialog::badgeRoom() const {
    return badge_->sizeHint().height();
}

QString OpenRegisterDialog::subtitle() const {
    return subtitle_->text();
}

void OpenRegisterDialog::confirm() {
    if (onOpen_) onOpen_(register_form::amountOrZero(amount_->text()));
}

void OpenRegisterDialog::retranslate() {
    title_->setText(kv::tr("open_register"));
    caption_->setText(kv::tr("opening_cash_in_drawer"));
    open_->setText(kv::tr("open_register"));
    if (switchUser_) switchUser_->setText(kv::tr("switch_user"));
    for (int i = 0; i < chips_.size(); ++i) {
        chips_[i]->setText(register_form::presetLabel(register_form::kOpeningPresets[std::size_t(i)],
                                                      currency_, kv::tr("no_float")));
        // A new label can be wider or narrower, so the flow layout has to be told to place the
        // chips again.
        chips_[i]->updateGeometry();
    }
}

void OpenRegisterDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    if (event->type() == QEvent::LayoutDirectionChange) pos_ui::alignAmountToEnd(amount_);
    QWidget::changeEvent(event);
}

ui::Dialog* showOpenRegisterDialog(QWidget* host, QString cashierName, QString branchName, QString currency,
                                   OpenRegisterDialog::OnOpen onOpen,
                                   OpenRegisterDialog::OnSwitchUser onSwitchUser) {
    ui::Dialog::Options options = ui::Dialog::Options::nonClosable({}, kCardWidth);
    options.padding = {32, 32, 32, 32};
    auto* dialog = new ui::Dialog(host, options);
    dialog->setObjectName(QStringLiteral("openRegisterDialog"));
    // The callbacks live in the form, which the dialog owns, so they only watch the dialog and
    // test it before use.
    QPointer<ui::Dialog> guard = dialog;
    auto* form = new OpenRegisterDialog(
        std::move(cashierName), std::move(branchName), std::move(currency),
        [guard, onOpen = std::move(onOpen)](double amount) {
            // isFinished() stops a second Enter or click from calling onOpen again once the dialog
            // has closed.
            if (!guard || guard->isFinished()) return;
            if (onOpen) onOpen(amount);
            // Tested again, because onOpen may have destroyed the dialog.
            if (guard) guard->accept();
        },
        dialog,
        onSwitchUser ? OpenRegisterDialog::OnSwitchUser([guard, onSwitchUser = std::move(onSwitchUser)] {
            if (!guard || guard->isFinished()) return;
            // Closes first, so that the callback finds the dialog already finished. An empty
            // onSwitchUser is passed on as an empty function below: wrapped in this lambda it
            // would count as set, and the form would show a button for it.
            guard->reject();
            onSwitchUser();
        })
                     : OpenRegisterDialog::OnSwitchUser());
    dialog->bodyLayout()->addWidget(form);
    dialog->open();
    return dialog;
}

OpenRegisterScreen::OpenRegisterScreen(QString cashierName, QString branchName, QString currency,
                                       OpenRegisterDialog::OnOpen onOpen, QWidget* parent,
                                       OpenRegisterDialog::OnSwitchUser onSwitchUser)
    : QWidget(parent) {
    setObjectName(QStringLiteral("OpenRegisterScreen"));
    QVBoxLayout* inside = registerCard(this, kCardWidth, {32, 32, 32, 32});
    // inside->parentWidget() is the card, which fitCard() measures as the form's parent. The
    // callbacks go in unwrapped, so whoever owns this screen has to replace it after opening.
    form_ = new OpenRegisterDialog(std::move(cashierName), std::move(branchName), std::move(currency),
                                   std::move(onOpen), inside->parentWidget(), std::move(onSwitchUser));
    inside->addWidget(form_);
}

void OpenRegisterScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitCard();
}

void OpenRegisterScreen::fitCard() {
    // The card's height with the badge, at its fixed width, and the page's margins around it.
    QWidget* card = form_->parentWidget();
    const QMargins page = layout()->contentsMargins();
    // The room of a hidden badge is added back, so the limit is the same whichever state the form
    // is in. Say the card needs 560 with the badge and the page margins are 24 and 24: the limit
    // is 608. In a window 600 high the badge goes, the card then needs 480, and 480 + 80 + 48 is
    // again 608, so the badge does not flip on and off.
    const int withBadge = card->layout()->totalHeightForWidth(card->width()) +
                          (form_->badgeShown() ? 0 : form_->badgeRoom()) + page.top() + page.bottom();
    // An exact fit still shows the badge.
    form_->setBadgeShown(height() >= withBadge);
}

}  // namespace kv
