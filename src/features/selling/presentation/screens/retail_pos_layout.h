#pragma once

#include <QWidget>

#include "features/selling/presentation/widgets/selling_row.h"

namespace kv {

class ShiftGatedPosScreen;

// The home view of a signed-in user. It provides the selling screen's state machines to everything
// below it (the sync and shift machines, and the others the slots bring), each a new instance from
// the service locator made the first time something below looks it up (the sync machine then starts
// its first sync, on the next turn of the event loop), and closed when the layout goes at sign-out, whatever work they still have under
// way (that work ends without publishing). Below it, the shift gate decides what shows.
class RetailPosLayout : public QWidget {
    Q_OBJECT
public:
    RetailPosLayout(QWidget* parent, SellingSlots slots);
    ~RetailPosLayout() override;

    ShiftGatedPosScreen* gate() const { return gate_; }

private:
    ShiftGatedPosScreen* gate_ = nullptr;
};

}  // namespace kv
