/*
 * Keeps one slot per type and turns lookups into instances. The header's register templates call
 * add and fill the slot it returns with a builder or an instance; get calls resolve and casts the
 * type-erased pointer back to T.
 */
#include "core/di/service_locator.h"

#include <cxxabi.h>

#include <cstdlib>

namespace kv {

std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    // The demangler allocates its result with malloc, so it is freed here; on failure the pointer
    // is null and free does nothing.
    std::free(name);
    return result;
}

ServiceLocator& ServiceLocator::instance() {
    static ServiceLocator locator;
    return locator;
}

ServiceLocator::Slot& ServiceLocator::add(const std::type_info& type, Kind kind) {
    // A second registration of a type throws and leaves the first slot and order_ untouched.
    auto [it, inserted] = slots_.try_emplace(std::type_index(type), Slot{kind, {}, {}, false});
    if (!inserted) {
        throw std::logic_error("Service already registered: " + demangledTypeName(type));
    }
    order_.push_back({demangledTypeName(type), kind});
    return it->second;
}

std::shared_ptr<void> ServiceLocator::resolve(const std::type_info& type) {
    auto it = slots_.find(std::type_index(type));
    if (it == slots_.end()) {
        throw std::logic_error("Service not registered: " + demangledTypeName(type) +
                               " (register it in configureDependencies before looking it up)");
    }
    // The slot reference stays valid while builders register nothing (std::map nodes are stable).
    Slot& slot = it->second;
    switch (slot.kind) {
        case Kind::Eager:
        case Kind::Instance:
            return slot.instance;
        case Kind::Factory:
            return slot.builder();
        case Kind::Lazy:
            if (!slot.instance) {
                if (slot.building) {
                    throw std::logic_error("Service depends on itself: " + demangledTypeName(type));
                }
                // Marks the build so that a cycle throws instead of recursing forever: if A's
                // builder gets B and B's builder gets A, the second lookup of A finds the flag
                // set.
                slot.building = true;
                try {
                    slot.instance = slot.builder();
                } catch (...) {
                    // Without this, a lookup after a failed build would report a cycle instead of
                    // trying the builder again.
                    slot.building = false;
                    throw;
                }
                slot.building = false;
            }
            return slot.instance;
    }
    return nullptr;
}

std::vector<ServiceLocator::Registration> ServiceLocator::registrations() const {
    return order_;
}

void ServiceLocator::reset() {
    // Instances may look services up while they are destroyed; clear a copy.
    auto slots = std::move(slots_);
    slots_.clear();
    order_.clear();
}

}  // namespace kv
