#pragma once

#include <QWidget>

#include <memory>

namespace kv {

class PanelTabRegistry;
struct PurchasesContext;

// The management panel's tabs as the terminal has them, each contributed by the feature that owns
// its data. A tab not registered here shows that it comes later.
std::shared_ptr<const PanelTabRegistry> standardPanelTabs();

// What the purchases tab takes from the terminal: the price format, the detail dialog (with the
// print through the preview) and the editor.
PurchasesContext standardPurchasesContext();

// Opens the management panel from the side rail for the user signed in there.
void openManagementPanel(QWidget* rail);

}  // namespace kv
