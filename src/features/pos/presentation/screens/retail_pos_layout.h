#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "core/state/broadcast.h"
#include "features/auth/domain/entities/user.h"

class QLabel;
class QPushButton;

namespace kv {

class AuthBloc;
struct AuthState;

// The selling screen, for now a stand-in: who is signed in (name and role), a lock button that covers
// the screen with the lock screen, and a switch-user button that signs the user out.
class RetailPosLayout : public QWidget {
    Q_OBJECT
public:
    explicit RetailPosLayout(QWidget* parent = nullptr);
    ~RetailPosLayout() override;

    const std::optional<User>& user() const { return user_; }
    QPushButton* lockButton() const { return lock_; }
    QPushButton* switchUserButton() const { return switchUser_; }

    // Covers the screen with the lock screen for the signed-in user.
    void lock();

protected:
    void changeEvent(QEvent* event) override;

private:
    void onState(const AuthState& state);
    void retranslate();

    std::shared_ptr<AuthBloc> bloc_;
    Subscription subscription_;
    std::optional<User> user_;
    QLabel* name_ = nullptr;
    QLabel* role_ = nullptr;
    QPushButton* lock_ = nullptr;
    QPushButton* switchUser_ = nullptr;
};

}  // namespace kv
