#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/state/broadcast.h"
#include "core/ui/color_roles.h"
#include "features/selling/presentation/logic/shift_gate_decision.h"
#include "features/selling/presentation/widgets/selling_row.h"

class QLabel;
class QStackedLayout;

namespace kv {

class AppSettings;
class AuthBloc;
class OpenRegisterScreen;
class ShiftBloc;
class ShiftClosedSummary;
class SyncScheduler;
namespace ui {
class LoadingState;
}

// Decides what a signed-in user sees from the register shift and the user's role (decideGate): a
// spinner, "Please log in to continue", the closed-shift summary, the open-register form as the
// whole screen (a cashier), or the selling row with the locked register (a privileged user) or the
// selling layout. All of it under the connectivity banner, whose reconnect asks the scheduler for a
// sync.
//
// The shift is looked up once, just after the screen is first shown, and again from "Retry" and
// "Open New Register". A cashier is signed out once the close has succeeded (the closed summary is
// shown first); a failed close or cash movement keeps the selling layout and shows its error as a red
// notice. Failures of the scheduled sync show as dark red "Sync: " notices.
class ShiftGatedPosScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kScheduledSyncFailureColor = ui::roles::dangerDeep;

    // The sign-in and shift machines are the ones provided above `parent`; the settings and the
    // scheduler come from the service locator.
    ShiftGatedPosScreen(SellingSlots slots, QWidget* parent);
    ~ShiftGatedPosScreen() override;

    const GateDecision& decision() const { return decision_; }
    // The view on screen.
    QWidget* currentView() const;

    SellingRow* sellingRow() const;
    OpenRegisterScreen* openRegisterScreen() const;
    ShiftClosedSummary* closedSummary() const;
    QLabel* signInRequest() const { return signIn_; }
    ui::LoadingState* spinner() const { return spinner_; }

    // Looks up the signed-in user's open shift in the branch.
    void checkShift();
    // The open-register form as a dialog (the locked register's "Open Register").
    void openRegister();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Signs the user out (the open-register form's way out).
    std::function<void()> signOut() const;
    void refresh();
    void show(QWidget* view);
    void scheduleSignOut();

    SellingSlots slots_;
    std::shared_ptr<AuthBloc> auth_;
    std::shared_ptr<ShiftBloc> shift_;
    std::shared_ptr<AppSettings> settings_;
    std::shared_ptr<SyncScheduler> scheduler_;
    Subscription shiftSubscription_, authSubscription_, failureSubscription_, movementSubscription_,
        syncMessageSub_;
    GateDecision decision_;
    bool signOutScheduled_ = false;

    QWidget* body_ = nullptr;
    QStackedLayout* views_ = nullptr;
    ui::LoadingState* spinner_ = nullptr;
    QLabel* signIn_ = nullptr;
    QPointer<ShiftClosedSummary> closed_;
    QPointer<OpenRegisterScreen> openRegister_;
    QPointer<SellingRow> sellingRow_;
};

}  // namespace kv
