/*
 * Holds the one definition of the virtual destructor declared in the header.
 */
#include "features/orders/data/order_local_data_source.h"

namespace kv {

OrderLocalDataSource::~OrderLocalDataSource() = default;

}  // namespace kv
