/*
 * Gives the abstract order store its virtual destructor, defined out of line.
 */
#include "features/orders/domain/order_repository.h"

namespace kv {

OrderRepository::~OrderRepository() = default;

}  // namespace kv
