#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "core/state/broadcast.h"
#include "core/time/clock.h"
#include "features/selling/presentation/logic/shift_gate_decision.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"

class QStackedLayout;

namespace kv {

class BarcodeEntry;
class BarcodeListener;
class LockedPosArea;
class PosTopBar;
class SyncBloc;
namespace ui {
class ProviderScope;
}

// Where the parts other pieces of the selling screen bring plug in. Empty builders leave a quiet
// placeholder in their place. The composition root fills them (standardSellingSlots, app/shell).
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
    // Times the scanner's keys (none: the system clock).
    std::shared_ptr<Clock> clock;
};

// The selling row: the side rail at the start edge, then the main panel (flex 7), then, while the
// register is open, the cart panel (flex 3). The main panel is the locked register while no register
// is open (a privileged user), else the top bar, the category chips and the product grid.
//
// Making the row looks up the selling screen's sync machine (made then, and its first sync starts);
// the row shows how each manual sync ended: "Sync Failed: " and the message, or "Catalog Synced
// Successfully" for 4 seconds, both in the default notice colour.
//
// The keyboard-wedge listener wraps the whole row: scans typed anywhere in it, and the top bar's
// search field when it is submitted, go to the barcode entry, which puts the product into the cart
// while the register is open. The search field's every change is the catalogue's search, when a
// catalogue machine is provided above.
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
    BarcodeListener* scanner() const { return scanner_; }
    // Where scanned codes and the search field's Enter go. A code taken into the cart clears the
    // search field, as it clears the catalogue's search.
    void submitBarcode(const QString& text);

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
    std::unique_ptr<BarcodeEntry> entry_;
    BarcodeListener* scanner_ = nullptr;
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
