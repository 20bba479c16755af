#pragma once

#include <functional>
#include <memory>

#include "core/state/broadcast.h"

namespace kv {

// Brings the back office's catalogue changes into this terminal's tables (the catalogue pull) and
// then says, through `pulled`, whether it did.
using CataloguePull = std::function<void(std::function<void(bool pulled)> pulled)>;

// Whether the catalogue the back office's tabs show (this terminal's tables) may lack what the back
// office made: a product or category saved with an outcome not known (a 500, a lost reply) was
// followed by no catalogue pull that succeeded. Such a save pulls at once; when that pull fails, the
// catalogue may be out of date until a pull succeeds: one tried again when the connection comes back
// (readAgainOnReturn) or on the tab's refresh (pullIfOutOfDate). Lives in a std::shared_ptr; a pull
// under way does not keep it.
class CatalogueFreshness : public std::enable_shared_from_this<CatalogueFreshness> {
public:
    explicit CatalogueFreshness(CataloguePull pull);

    // A save whose outcome is not known: the catalogue is pulled at once.
    void pullAfterUnknownOutcome();
    // Pulls again while the catalogue may be out of date.
    void pullIfOutOfDate();
    // Pulls again while it may be out of date each time `online` says the connection came back.
    void readAgainOnReturn(Broadcast<bool>& online);

    bool mayBeOutOfDate() const { return outOfDate_; }
    // Each change of mayBeOutOfDate.
    Broadcast<bool>& changes() { return changes_; }

private:
    void pull();
    void setOutOfDate(bool outOfDate);

    CataloguePull pull_;
    bool outOfDate_ = false;
    Broadcast<bool> changes_;
    Subscription returns_;
};

}  // namespace kv
