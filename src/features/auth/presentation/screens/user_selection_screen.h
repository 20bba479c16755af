#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "core/state/broadcast.h"
#include "core/time/clock.h"
#include "core/ui/color_roles.h"
#include "features/auth/domain/entities/user.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/auth/presentation/widgets/user_list_model.h"

class QLabel;
class QStackedLayout;

namespace kv {

class AuthBloc;
class AuthRepository;
class DeviceRepository;
struct AuthState;
namespace ui {
class Button;
class EmptyState;
class GridView;
class LoadingState;
}  // namespace ui

// The first screen of the terminal, and the one it returns to after every sign-out: one card per
// staff member of the cached user list, in a grid fed by a list model; a click on a card asks for
// that person's PIN.
//
// It starts a user sync each time it opens, and from the header's sync action and the empty state's
// button. The users shown are re-read from the repository on every sign-in state. While a sync runs a
// "syncing" pill floats above the bottom edge; a failed sync shows a red notice (a wrong PIN is the PIN
// dialog's to show). A sync the user asked for also tells how it ended (synced, offline). The header
// shows the terminal's device name and its branch's name (the server settings', else the staff's)
// when a terminal record is stored; never the branch's id.
//
// The users and the terminal record come from the service locator unless given; the sign-in state
// machine is the one provided above `parent`.
class UserSelectionScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kPageColor = ui::roles::signIn::page;
    static constexpr QRgb kHeaderColor = ui::roles::signIn::header;
    static constexpr QRgb kHeaderRuleColor = ui::roles::signIn::headerRule;
    static constexpr QRgb kProgressColor = ui::roles::signIn::progress;
    static constexpr QRgb kButtonColor = ui::roles::signIn::button;
    static constexpr QRgb kNoticeColor = ui::roles::tones::danger.ink;

    explicit UserSelectionScreen(QWidget* parent = nullptr, std::shared_ptr<AuthRepository> users = nullptr,
                                 std::shared_ptr<DeviceRepository> device = nullptr,
                                 std::shared_ptr<Clock> clock = systemClock());
    ~UserSelectionScreen() override;

    enum class Body { Loading, Empty, Grid };
    Body body() const { return body_; }
    UserListModel* users() const { return model_; }
    ui::GridView* grid() const { return grid_; }
    bool isSyncingPillShown() const;
    QWidget* terminalChip() const { return chip_; }
    QAbstractButton* syncAction() const;
    QAbstractButton* emptyStateSyncButton() const;
    PinEntryDialog* pinDialog() const { return pinDialog_; }

    // Opens the PIN dialog for `user` (one at a time).
    void showPinDialog(const User& user);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    void sync();
    void onState(const AuthState& state);
    void reloadUsers();
    QString branchName() const;
    void showBranchName();
    void placePill();
    void retranslate();

    std::shared_ptr<AuthBloc> bloc_;
    std::shared_ptr<AuthRepository> repository_;
    std::shared_ptr<DeviceRepository> device_;
    std::shared_ptr<Clock> clock_;
    Subscription subscription_;
    Subscription syncs_;
    std::uint64_t readsStarted_ = 0;
    std::uint64_t readShown_ = 0;
    bool userAskedForSync_ = false;

    Body body_ = Body::Loading;
    UserListModel* model_;
    QWidget* chip_ = nullptr;
    QWidget* branchDivider_ = nullptr;
    QWidget* branchPart_ = nullptr;
    QString deviceName_;
    ui::Button* syncAction_ = nullptr;
    QStackedLayout* pages_ = nullptr;
    ui::LoadingState* loading_ = nullptr;
    ui::EmptyState* empty_ = nullptr;
    QWidget* gridPage_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    ui::GridView* grid_ = nullptr;
    ui::LoadingState* pill_ = nullptr;
    QWidget* body_area_ = nullptr;
    QPointer<PinEntryDialog> pinDialog_;
};

}  // namespace kv
