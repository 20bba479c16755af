/*
 * Defines the interface's virtual destructor out of line, in one translation unit.
 */
#include "features/orders/data/order_remote_data_source.h"

namespace kv {

OrderRemoteDataSource::~OrderRemoteDataSource() = default;

}  // namespace kv
