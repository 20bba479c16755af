#pragma once

namespace kv {

// Registered beside the order store, which does its own database work; it carries no operations.
class OrderLocalDataSource {
public:
    virtual ~OrderLocalDataSource();
};

class OrderLocalDataSourceImpl final : public OrderLocalDataSource {};

}  // namespace kv
