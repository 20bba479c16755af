/*
 * Holds the defaulted PosRepository destructor, defined outside the class declaration.
 */
#include "features/pos/domain/repositories/pos_repository.h"

namespace kv {

PosRepository::~PosRepository() = default;

}  // namespace kv
