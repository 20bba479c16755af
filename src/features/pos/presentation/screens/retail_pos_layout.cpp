/*
 * Shows the signed-in user and offers locking and switching. The constructor finds the sign-in
 * machine through the parent, builds the widgets, subscribes to the machine and takes the first
 * user; later states reach onState, which replaces user_, and retranslate writes user_ and the
 * translated texts into the widgets. A state without a signed-in user leaves user_ as it was, so
 * the name stays and lock() still has a user to work with.
 */
#include "features/pos/presentation/screens/retail_pos_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/i18n/app_translations.h"
#include "core/ui/icon.h"
#include "core/ui/provider_scope.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "features/auth/presentation/widgets/role_appearance.h"

namespace kv {
namespace {

QIcon lockIcon() {
    return ui::icon::qicon("lock", QColor(0xFF374151));
}

}  // namespace

RetailPosLayout::RetailPosLayout(QWidget* parent) : QWidget(parent), bloc_(ui::lookup<AuthBloc>(parent)) {
    // The rest of the constructor and the switch-user button use bloc_ without a test, so a
    // missing one has to stop here.
    if (!bloc_) throw std::logic_error("RetailPosLayout needs the sign-in state machine provided above it");
    setObjectName(QStringLiteral("RetailPosLayout"));

    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("userName"));
    name_->setAlignment(Qt::AlignCenter);
    QFont nameFont = font();
    nameFont.setPixelSize(28);
    nameFont.setBold(true);
    name_->setFont(nameFont);
    column->addWidget(name_);
    role_ = new QLabel(this);
    role_->setObjectName(QStringLiteral("userRole"));
    role_->setAlignment(Qt::AlignCenter);
    column->addWidget(role_);
    column->addSpacing(24);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    lock_ = new QPushButton(this);
    lock_->setObjectName(QStringLiteral("lockButton"));
    lock_->setIcon(lockIcon());
    lock_->setIconSize(QSize(20, 20));
    connect(lock_, &QPushButton::clicked, this, [this] { lock(); });
    lock_->setMinimumHeight(40);
    buttons->addWidget(lock_);
    switchUser_ = new QPushButton(this);
    switchUser_->setObjectName(QStringLiteral("switchUserButton"));
    connect(switchUser_, &QPushButton::clicked, this, [this] { bloc_->add(Logout{}); });
    switchUser_->setMinimumHeight(40);
    buttons->addWidget(switchUser_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    subscription_ = bloc_->listen([this](const AuthState& state) { onState(state); });
    // Outside an authenticated state the user comes from signedInUser(), which may give none; the
    // labels are then empty.
    user_ = bloc_->state().isAuthenticated() ? bloc_->state().user : bloc_->signedInUser();
    retranslate();
}

RetailPosLayout::~RetailPosLayout() = default;

void RetailPosLayout::lock() {
    // With no user there is nobody to unlock the screen, so the button does nothing.
    if (!user_) return;
    auto* lockScreen = new LockScreenDialog(*user_, this);
    lockScreen->open();
}

void RetailPosLayout::onState(const AuthState& state) {
    // The same user arriving again changes nothing; a user whose data differ, say in the name, is
    // taken over and shown.
    if (state.isAuthenticated() && state.user && state.user != user_) {
        user_ = state.user;
        retranslate();
    }
}

// The only place that sets these texts, so it must run after each change of user_ or of the
// language.
void RetailPosLayout::retranslate() {
    name_->setText(user_ ? user_->name : QString());
    role_->setText(user_ ? userCardRoleAppearance(user_->role).label : QString());
    lock_->setText(kv::tr("locked"));
    lock_->setToolTip(kv::tr("locked"));
    switchUser_->setText(kv::tr("switch_user"));
}

void RetailPosLayout::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

}  // namespace kv
