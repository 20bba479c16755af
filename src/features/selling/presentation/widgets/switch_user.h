#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace kv {

class CartBloc;
namespace ui {
class Dialog;
}

// Signs the user out (`signOut`) at once when the cart has no lines (or there is no cart); otherwise
// asks first: hold the lines as a ticket and then sign out once the ticket is stored, discard them
// and sign out, or cancel. A hold that does not end with an empty cart (it failed, or was refused
// while a sale was being saved) leaves the user signed in with the cart as it is. Gives the question
// when one was asked.
ui::Dialog* switchUserAfterAsking(QWidget* host, const std::shared_ptr<CartBloc>& cart,
                                  std::function<void()> signOut);

}  // namespace kv
