/*
 * Defines the destructor of OrderLocalDataSource out of line, with default behaviour.
 */
#include "features/pos/data/datasources/order_local_data_source.h"

namespace kv {

OrderLocalDataSource::~OrderLocalDataSource() = default;

}  // namespace kv
