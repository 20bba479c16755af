#pragma once

#include <QPointer>
#include <QStackedWidget>

#include <functional>
#include <memory>

#include "core/state/broadcast.h"
#include "features/auth/presentation/bloc/auth_bloc.h"

namespace kv {

// Chooses between user selection (nobody signed in) and the selling screen (a user is signed in).
//
// The selling screen is built when the state becomes authenticated and discarded, with everything
// under it, when the state becomes unauthenticated. The states in between (loading, failure) keep
// whatever is showing: at user selection they come from a user sync or a PIN attempt made there; over
// the selling screen they come from the lock screen re-checking the signed-in user's PIN, and the
// selling screen with its cart must stay as it was beneath the lock.
class SignInGate : public QStackedWidget {
    Q_OBJECT
public:
    // Builds a screen as a child of the gate, so it can look up what the tree provides at once.
    using Builder = std::function<QWidget*(QWidget* parent)>;

    SignInGate(std::shared_ptr<AuthBloc> auth, Builder userSelection, Builder sellingScreen,
               QWidget* parent = nullptr);

    QWidget* userSelection() const { return userSelection_; }
    QWidget* sellingScreen() const { return sellingScreen_; }

private:
    void onState(const AuthState& state);
    void showUserSelection();
    void showSellingScreen();

    std::shared_ptr<AuthBloc> auth_;
    Builder buildUserSelection_, buildSellingScreen_;
    QPointer<QWidget> userSelection_, sellingScreen_;
    Subscription subscription_;
};

}  // namespace kv
