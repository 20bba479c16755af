/*
 * Defines the OrderRepository destructor outside its class, with default behaviour.
 */
#include "features/pos/domain/repositories/order_repository.h"

namespace kv {

OrderRepository::~OrderRepository() = default;

}  // namespace kv
