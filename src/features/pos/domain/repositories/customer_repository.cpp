/*
 * Keeps the CustomerRepository destructor out of line, in this translation unit.
 */
#include "features/pos/domain/repositories/customer_repository.h"

namespace kv {

CustomerRepository::~CustomerRepository() = default;

}  // namespace kv
