#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "features/selling/presentation/bloc/cart/cart_store.h"
#include "gate.h"

namespace kv::test {

// A cart store the test drives: saves wait at a gate the test opens, and fail when told to. It
// records what reached it.
class ScriptedCartStore final : public CartStore {
public:
    Gate gate;
    std::optional<std::string> saveError;
    std::optional<std::string> lookupError;
    std::set<std::int64_t> refunded;
    std::vector<Product> catalogue;

    struct Saved {
        Order order;
        double balanceChange = 0;
        std::optional<std::int64_t> replacedTicket;
    };
    std::vector<Saved> saved;
    int savesStarted = 0;
    std::int64_t nextId = 101;  // the local id the next save gives

    QCoro::Task<std::int64_t> saveOrder(Order order, double balanceChange,
                                        std::optional<std::int64_t> replacedTicket) override {
        ++savesStarted;
        co_await gate.wait();
        if (saveError) throw std::runtime_error(*saveError);
        saved.push_back({std::move(order), balanceChange, replacedTicket});
        co_return nextId++;
    }
    bool hasRefundOf(std::int64_t orderId) override { return refunded.contains(orderId); }
    std::vector<Product> productsByIds(const std::vector<std::int64_t>& ids) override {
        if (lookupError) throw std::runtime_error(*lookupError);
        std::vector<Product> found;
        for (const auto& p : catalogue) {
            if (std::find(ids.begin(), ids.end(), p.id) != ids.end()) found.push_back(p);
        }
        return found;
    }
};

}  // namespace kv::test
