#pragma once

#include <optional>

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/state/broadcast.h"
#include "features/selling/domain/branch_theme.h"
#include "features/selling/presentation/logic/side_rail_buttons.h"

class QPainter;
class QVBoxLayout;
class QVariantAnimation;

namespace kv {

class AppSettings;
class AuthBloc;
class CloseRegisterDialog;
class ShiftBloc;
class SyncBloc;
namespace ui {
class Glide;
}

// The pages the rail opens that other parts of the terminal bring (order history, sales reports,
// management panel, settings). Each gets the rail as the host to open from; a page that is not given
// has no button.
struct RailPageOpeners {
    using Open = std::function<void(QWidget* rail)>;
    Open orderHistory;
    Open reports;
    Open management;
    Open settings;

    RailPages available() const {
        return {static_cast<bool>(orderHistory), static_cast<bool>(reports), static_cast<bool>(management),
                static_cast<bool>(settings)};
    }
};

class PosSidebar;

// One icon button of the rail: 48 by 48, a 22 unit icon (or a small progress ring while loading),
// its label as a tooltip above it, a faint white highlight while the pointer is over it.
class SidebarButton : public QAbstractButton {
    Q_OBJECT
public:
    SidebarButton(const RailButton& spec, PosSidebar* rail);

    const RailButton& spec() const { return spec_; }
    QColor iconColor() const;
    void setLoading(bool loading);
    bool isLoading() const { return loading_; }
    // While loading: the share of the work done, drawn as a ring that fills (a spinning ring when
    // unknown), and said in the tooltip.
    void setProgress(std::optional<double> share);
    std::optional<double> progress() const { return share_; }
    // The writes waiting in the offline queue (the sync button): a small count at its top corner,
    // orange, or red when some of them the back office refused; said in the tooltip. 0: none.
    void setWaiting(int waiting, int refused);
    int waitingCount() const { return waiting_ + refused_; }
    // The highlight follows the rail's hovered position.
    void setHighlighted(bool on);
    bool isHighlighted() const;

    QSize sizeHint() const override { return {48, 48}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    RailButton spec_;
    PosSidebar* rail_;
    void updateToolTip();
    void paintWaiting(QPainter& p) const;

    bool loading_ = false;
    std::optional<double> share_;
    int waiting_ = 0;
    int refused_ = 0;
    ui::Glide* highlight_;
    qreal spinPhase_ = 0;
    QVariantAnimation* spin_;
};

// The narrow bar at the start edge of the selling screen: the logo, then one button per secondary
// function of the till (sync, cash drops and payouts, open or close the register, and the pages
// other parts bring), then lock screen and switch user at the bottom. Its colours follow the branch
// theme. Buttons that need an open register stay visible, dimmed, and only say so when tapped.
//
// It works on the machines provided above it (sign-in, shift, sync). Closing the register only sends
// the close: a cashier is signed out by the selling screen once the close has succeeded, so a close
// that fails leaves the cashier signed in with the error shown.
class PosSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 64;

    explicit PosSidebar(RailPageOpeners pages, QWidget* parent,
                        std::shared_ptr<AppSettings> settings = nullptr);
    ~PosSidebar() override;

    QList<SidebarButton*> buttons() const { return buttons_; }
    SidebarButton* button(RailAction action) const;
    const BranchTheme& theme() const { return *theme_; }
    int hoveredIndex() const { return hoveredIndex_; }
    void setHoveredIndex(int index);

    // What the buttons do.
    void trigger(RailAction action);
    void openRegisterFlow();
    void closeRegisterFlow();
    void cashMovementFlow();
    void showRegisterRequired();
    // Signs the user out, asking first what becomes of the cart's lines when it has any.
    void switchUser();

    // The close-register form while it is open.
    CloseRegisterDialog* closeRegisterDialog() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // The sync button's count of the writes waiting in the offline queue.
    void showWaiting();

    RailPageOpeners pages_;
    std::shared_ptr<AppSettings> settings_;
    std::shared_ptr<AuthBloc> auth_;
    std::shared_ptr<ShiftBloc> shift_;
    std::shared_ptr<SyncBloc> sync_;
    Subscription authSubscription_, shiftSubscription_, syncSubscription_, closeDialogSubscription_;
    Subscription queueSubscription_;
    const BranchTheme* theme_ = &branch_themes::pos;
    int hoveredIndex_ = -1;

    QVBoxLayout* upper_ = nullptr;
    QVBoxLayout* lower_ = nullptr;
    QList<SidebarButton*> buttons_;
    std::vector<RailButton> shown_;
    QPointer<CloseRegisterDialog> closeDialog_;
};

}  // namespace kv
