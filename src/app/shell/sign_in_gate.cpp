/*
 * Shows one of two screens according to the sign-in state, building each when it is needed and
 * discarding the other. Every state goes through onState, which picks the screen; the two show
 * methods swap the pages and keep at most one of the pointers set.
 */
#include "app/shell/sign_in_gate.h"

namespace kv {

SignInGate::SignInGate(std::shared_ptr<AuthBloc> auth, Builder userSelection, Builder sellingScreen,
                       QWidget* parent)
    : QStackedWidget(parent),
      auth_(std::move(auth)),
      buildUserSelection_(std::move(userSelection)),
      buildSellingScreen_(std::move(sellingScreen)) {
    setObjectName(QStringLiteral("SignInGate"));
    subscription_ = auth_->listen([this](const AuthState& state) { onState(state); });
    // Applies the state already reached, so the gate has a page as soon as it is constructed.
    onState(auth_->state());
}

void SignInGate::onState(const AuthState& state) {
    switch (state.kind) {
        case AuthState::Kind::Authenticated:
            showSellingScreen();
            break;
        case AuthState::Kind::Initial:
        case AuthState::Kind::Unauthenticated:
            showUserSelection();
            break;
        case AuthState::Kind::Loading:
        case AuthState::Kind::Failure:
            // Without a page yet, as when the gate is built during Loading, user selection fills
            // it.
            if (!currentWidget()) showUserSelection();
            break;
    }
}

void SignInGate::showUserSelection() {
    if (sellingScreen_) {
        removeWidget(sellingScreen_);
        sellingScreen_->deleteLater();
        // Cleared by hand, since deleteLater leaves the QPointer set until the event loop deletes
        // the screen; a sign-in before then would reuse it.
        sellingScreen_ = nullptr;
    }
    // A fresh user selection each time it comes back, so it opens (and syncs) anew.
    if (!userSelection_) {
        userSelection_ = buildUserSelection_(this);
        addWidget(userSelection_);
    }
    setCurrentWidget(userSelection_);
}

void SignInGate::showSellingScreen() {
    if (!sellingScreen_) {
        sellingScreen_ = buildSellingScreen_(this);
        addWidget(sellingScreen_);
    }
    setCurrentWidget(sellingScreen_);
    if (userSelection_) {
        removeWidget(userSelection_);
        userSelection_->deleteLater();
        userSelection_ = nullptr;
    }
}

}  // namespace kv
