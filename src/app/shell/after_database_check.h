#pragma once

#include <QWidget>

#include <memory>

#include "app/shell/sign_in_gate.h"
#include "core/state/broadcast.h"

class QVBoxLayout;

namespace kv {

// Whether the local database's whole check at start-up has passed.
struct DatabaseChecked {
    bool passed = false;
    Broadcast<bool> ended;

    void pass() {
        passed = true;
        ended.emit(true);
    }
};

// A screen built only once the database's whole check has passed (the selling screen: a cashier
// who signs in at once at a large catalogue waits here, so that a damaged file ends on the damage
// screen before anyone can sell); until then a spinner that says so.
class AfterDatabaseCheck : public QWidget {
    Q_OBJECT
public:
    AfterDatabaseCheck(std::shared_ptr<DatabaseChecked> checked, SignInGate::Builder builder,
                       QWidget* parent = nullptr);

    // The screen, once built.
    QWidget* screen() const { return screen_; }

private:
    void build();

    SignInGate::Builder build_;
    QVBoxLayout* layout_;
    QWidget* waiting_ = nullptr;
    QWidget* screen_ = nullptr;
    Subscription subscription_;
};

}  // namespace kv
