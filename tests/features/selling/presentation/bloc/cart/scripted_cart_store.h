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
    std::optional<std::string> standingError;
    std::set<std::int64_t> refunded;                  // given back in full
    std::map<std::int64_t, OrderStanding> standings;  // what stands of these, as told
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
    OrderStanding standingOf(const Order& order) override {
        if (standingError) throw std::runtime_error(*standingError);
        if (const auto it = standings.find(order.id.value_or(0)); it != standings.end()) return it->second;
        OrderStanding standing;
        standing.returned.assign(order.items.size(), 0.0);
        if (order.id && refunded.contains(*order.id)) {
            for (std::size_t i = 0; i < order.items.size(); ++i)
                standing.returned[i] = order.items[i].quantity;
            standing.refundedTotal = Money::fromDouble(order.total);
        }
        return standing;
    }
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
