#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "features/catalog/backoffice/catalogue_freshness.h"

namespace kv {

class PanelTabRegistry;
class SyncRepository;
struct PurchaseOrder;
struct PurchasesContext;

// The management panel's tabs as the terminal has them, each contributed by the feature that owns
// its data. A tab not registered here shows that it comes later.
std::shared_ptr<const PanelTabRegistry> standardPanelTabs();

// What the purchases tab takes from the terminal: the price format, the detail dialog (with the
// print through the preview and the stock following each receipt) and the editor.
PurchasesContext standardPurchasesContext();

// Pulls the catalogue's changes at once (after a sync under way, if any), so that what the back
// office now holds shows here without waiting for the next scheduled pull: the catalogue tabs' new
// product or category the back office may have made though it answered with an error. A pull that
// fails is logged; the next one catches up. Once it has ended, `pulled` (when given) says whether
// it succeeded.
CataloguePull pullCatalogueNow(std::function<std::shared_ptr<SyncRepository>()> sync);

// What the terminal does once the back office has taken a receipt of goods: it pulls the catalogue's
// changes at once (pullCatalogueNow), so that the stock the receipt added shows here without waiting
// for the next scheduled pull.
std::function<void(const PurchaseOrder&)> pullStockAfterReceipt(
    std::function<std::shared_ptr<SyncRepository>()> sync);

// Opens the management panel from the side rail for the user signed in there.
void openManagementPanel(QWidget* rail);

}  // namespace kv
