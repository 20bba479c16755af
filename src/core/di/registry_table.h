#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/di/service_locator.h"

namespace kv {

// The registry of the terminal as a table: each feature's entry point (registerDevice,
// registerAuth, registerCatalog, ...) puts its registrations at their numbered positions, and the
// composition root makes them all in position order, whichever feature gave them. So every feature
// keeps its services in one place while the registry keeps its one fixed order, in which a service
// built at registration (an eager singleton) finds what it needs already registered.
//
// Positions 1 to 99 are the rows of the registry table. Steps that are not registrations, such as
// attaching the request decorator to the shared client or giving the offline queue its routes, come
// after the background services. Entries at one position keep the order they were added in.
class RegistryTable {
public:
    using Step = std::function<void(ServiceLocator&)>;

    // The background services (connectivity, offline queue, sync scheduler), after the table.
    static constexpr int kBackground = 100;
    // Wiring between services that are all registered by then.
    static constexpr int kWiring = 200;

    void add(int position, Step step);

    template <class T>
    void eager(int position, std::function<std::shared_ptr<T>()> builder) {
        add(position, [b = std::move(builder)](ServiceLocator& s) { s.registerEagerSingleton<T>(b); });
    }
    template <class T>
    void lazy(int position, std::function<std::shared_ptr<T>()> builder) {
        add(position, [b = std::move(builder)](ServiceLocator& s) { s.registerLazySingleton<T>(b); });
    }
    template <class T>
    void factory(int position, std::function<std::shared_ptr<T>()> builder) {
        add(position, [b = std::move(builder)](ServiceLocator& s) { s.registerFactory<T>(b); });
    }

    // Runs every step in position order.
    void registerAll(ServiceLocator& locator) const;

private:
    struct Entry {
        int position;
        Step step;
    };
    std::vector<Entry> entries_;
};

}  // namespace kv
