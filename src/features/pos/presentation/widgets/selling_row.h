#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "core/state/broadcast.h"
#include "features/pos/presentation/logic/shift_gate_decision.h"
#include "features/pos/presentation/widgets/pos_sidebar.h"

class QStackedLayout;

namespace kv {

class LockedPosArea;
class PosTopBar;
class SyncBloc;
namespace ui {
class ProviderScope;
}

// Where the parts other pieces of the selling screen bring plug in. Empty builders leave a quiet
// placeholder in their place.
struct SellingSlots {
    using Builder = std::function<QWidget*(QWidget* parent)>;

    // The category chips above the product grid (none: nothing).
    Builder categoryTabs;
    // The product grid, filling the panel below the chips, inset 16 at the sides and bottom.
    Builder productGrid;
    // The cart panel at the end side, flex 3 beside the catalogue's 7, only while the register is open.
    Builder cartPanel;
    // The pages the side rail opens.
    RailPageOpeners pages;
    // Provides the selling screen's other state machines (catalogue, cart, quote) lazily on the
    // layout's scope, each made at its first lookup and closed when the layout goes.
    std::function<void(ui::ProviderScope& scope)> provideMachines;

    // What the terminal has today.
    static SellingSlots standard();
};

// The selling row: the side rail at the start edge, then the main panel (flex 7), then, while the
// register is open, the cart panel (flex 3). The main panel is the locked register while no register
// is open (a privileged user), else the top bar, the category chips and the product grid.
//
// Making the row looks up the selling screen's sync machine (made then, and its first sync starts);
// the row shows how each manual sync ended: "Sync Failed: " and the message, or "Catalog Synced
// Successfully" for 4 seconds, both in the default notice colour.
class SellingRow : public QWidget {
    Q_OBJECT
public:
    SellingRow(SellingSlots slots, std::function<void()> openRegister, std::function<void()> retry,
               QWidget* parent);
    ~SellingRow() override;

    // Shows the locked register (with the error text when the decision says so) or the selling layout.
    void showView(const GateDecision& decision, const std::optional<QString>& errorMessage);
    bool isLocked() const { return locked_; }

    PosSidebar* sidebar() const { return sidebar_; }
    LockedPosArea* lockedArea() const { return lockedArea_; }
    PosTopBar* topBar() const { return topBar_; }
    QWidget* catalogArea() const { return catalog_; }
    QWidget* cartPanel() const { return cart_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureCatalog();
    void ensureCart();
    void placeShadow();

    SellingSlots slots_;
    std::function<void()> openRegister_, retry_;
    std::shared_ptr<SyncBloc> sync_;
    Subscription syncSubscription_;
    bool locked_ = false;

    PosSidebar* sidebar_ = nullptr;
    QWidget* panel_ = nullptr;
    QStackedLayout* panelPages_ = nullptr;
    LockedPosArea* lockedArea_ = nullptr;
    QWidget* catalog_ = nullptr;
    PosTopBar* topBar_ = nullptr;
    QWidget* cart_ = nullptr;
    QWidget* shadow_ = nullptr;
};

}  // namespace kv
