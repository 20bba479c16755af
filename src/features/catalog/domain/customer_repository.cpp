/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "features/catalog/domain/customer_repository.h"

namespace kv {

CustomerRepository::~CustomerRepository() = default;

}  // namespace kv
