/*
 * Gives the abstract repository's virtual destructor its single definition.
 */
#include "features/catalog/domain/pos_repository.h"

namespace kv {

PosRepository::~PosRepository() = default;

}  // namespace kv
