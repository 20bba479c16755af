#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/state/broadcast.h"
#include "core/time/clock.h"
#include "features/auth/domain/entities/user.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/auth/presentation/widgets/role_appearance.h"

class QStackedLayout;

namespace kv {

class AuthBloc;
class AuthRepository;
class DeviceRepository;
class Glide;
struct AuthState;

// One staff member's card: avatar with the initial in the role gradient, name, role badge and the
// "enter PIN" hint. The pointer over the card is a hand; the card grows to 1.04 times its size over
// 150 ms (ease-out) and its border and shadow take the role colour over 200 ms. A click anywhere on
// the card runs its action.
//
// The widget is a little larger than the card, so the card can grow without being cut off; its
// shadow is painted by the page beneath (paintShadow), since it reaches beyond the widget.
class UserCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 6;  // room around the card for the hover growth
    static constexpr int kRadius = 18;
    static constexpr QRgb kGround = 0xFF1A1730;
    static constexpr qreal kHoverScale = 1.04;
    static constexpr int kScaleMs = 150;
    static constexpr int kHoverMs = 200;

    UserCard(User user, std::function<void()> onTap, QWidget* parent = nullptr);

    const User& user() const { return user_; }
    // The role's label (in the current language), colour and gradient.
    RoleAppearance roleAppearance() const { return userCardRoleAppearance(user_.role); }
    QString initials() const { return userInitials(user_.name); }

    bool isHovered() const { return hovered_; }
    qreal currentScale() const;
    // The card itself, unscaled, in widget coordinates.
    QRectF cardRect() const;

    // Paints the card's shadow, in the coordinates of the card's parent.
    void paintShadow(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void repaintWithShadow();

    User user_;
    std::function<void()> onTap_;
    bool hovered_ = false;
    bool pressed_ = false;
    Glide* scale_;  // 0 .. 1 (linear); the ease-out curve is applied when painting
    Glide* hover_;  // 0 .. 1: border and shadow
};

// The first screen of the terminal, and the one it returns to after every sign-out: one card per
// staff member of the cached user list; a click on a card asks for that person's PIN.
//
// It starts a user sync each time it opens, and from the header's sync action and the empty state's
// button. The users shown are re-read from the repository on every sign-in state. While a sync runs
// a "syncing" pill floats above the bottom edge; a failed sync shows a red notice (a wrong PIN is the
// PIN dialog's to show). The header shows the terminal's device name and branch id when a terminal
// record is stored.
//
// The users and the terminal record come from the service locator unless given; the sign-in state
// machine is the one provided above `parent`.
class UserSelectionScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kPageColor = 0xFF0F0E1A;
    static constexpr QRgb kHeaderColor = 0xFF1E1B4B;
    static constexpr QRgb kHeaderRuleColor = 0xFF312E81;
    static constexpr QRgb kProgressColor = 0xFF818CF8;
    static constexpr QRgb kButtonColor = 0xFF4F46E5;
    static constexpr QRgb kNoticeColor = 0xFFEF4444;

    // Grid: tiles at most 200 wide, 20 apart both ways, width to height 0.78.
    static constexpr int kMaxTileWidth = 200;
    static constexpr int kTileSpacing = 20;
    static constexpr qreal kTileAspect = 0.78;
    // As many columns as fit tiles of at most kMaxTileWidth into `width`.
    static int columnsFor(int width);

    explicit UserSelectionScreen(QWidget* parent = nullptr, std::shared_ptr<AuthRepository> users = nullptr,
                                 std::shared_ptr<DeviceRepository> device = nullptr,
                                 std::shared_ptr<Clock> clock = systemClock());
    ~UserSelectionScreen() override;

    enum class Body { Loading, Empty, Grid };
    Body body() const { return body_; }
    QList<UserCard*> cards() const;
    bool isSyncingPillShown() const;
    QWidget* terminalChip() const { return chip_; }
    QAbstractButton* syncAction() const { return syncAction_; }
    QAbstractButton* emptyStateSyncButton() const { return emptySync_; }
    PinEntryDialog* pinDialog() const { return pinDialog_; }

    // Opens the PIN dialog for `user` as a modal window (one at a time).
    void showPinDialog(const User& user);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void open();
    void sync();
    void onState(const AuthState& state);
    void reloadUsers();
    void showUsers(const QList<User>& users);
    void placePill();
    void retranslate();

    std::shared_ptr<AuthBloc> bloc_;
    std::shared_ptr<AuthRepository> users_;
    std::shared_ptr<DeviceRepository> device_;
    std::shared_ptr<Clock> clock_;
    Subscription subscription_;
    std::uint64_t readsStarted_ = 0;
    std::uint64_t readShown_ = 0;

    Body body_ = Body::Loading;
    QList<User> shownUsers_;
    QWidget* chip_ = nullptr;
    QAbstractButton* syncAction_ = nullptr;
    QAbstractButton* emptySync_ = nullptr;
    QWidget* bodyArea_ = nullptr;
    QStackedLayout* pages_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QWidget* gridScroll_ = nullptr;
    QWidget* gridPage_ = nullptr;
    QWidget* pill_ = nullptr;
    QPointer<PinEntryDialog> pinDialog_;
};

}  // namespace kv
