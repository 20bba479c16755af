/*
 * Supplies the builders of the two screens the sign-in gate switches between; each call makes a
 * new widget, the selling screen with its own fresh set of slots.
 */
#include "app/shell/my_app.h"
#include "app/shell/selling_slots.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"

namespace kv {

RootScreens RootScreens::standard() {
    RootScreens screens;
    screens.userSelection = [](QWidget* parent) -> QWidget* { return new UserSelectionScreen(parent); };
    screens.sellingScreen = [](QWidget* parent) -> QWidget* {
        return new RetailPosLayout(parent, standardSellingSlots());
    };
    return screens;
}

}  // namespace kv
