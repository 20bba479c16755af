#pragma once

namespace kv {

// Registered beside the order store; orders reach the server only through the order push, so it
// carries no operations.
class OrderRemoteDataSource {
public:
    virtual ~OrderRemoteDataSource();
};

class OrderRemoteDataSourceImpl final : public OrderRemoteDataSource {};

}  // namespace kv
