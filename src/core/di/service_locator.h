#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace kv {

std::string demangledTypeName(const std::type_info& type);

// The process-wide service locator. A registration maps a type to one of three kinds:
//  - eager singleton: built at registration, the one instance held from then on;
//  - lazy singleton: built at the first lookup, the same instance ever after;
//  - factory: built anew at every lookup; whoever asked owns the instance.
// Builders fetch their own dependencies from the locator when they run, so a lookup may build the
// lazy singletons below it. Looking up a type that was never registered is a programming error and
// throws std::logic_error naming the type.
class ServiceLocator {
public:
    enum class Kind { Eager, Lazy, Factory, Instance };

    struct Registration {
        std::string type;
        Kind kind;
    };

    static ServiceLocator& instance();

    template <class T>
    void registerEagerSingleton(std::function<std::shared_ptr<T>()> builder) {
        auto& slot = add(typeid(T), Kind::Eager);
        slot.instance = std::shared_ptr<void>(builder());
    }

    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> builder) {
        add(typeid(T), Kind::Lazy).builder = [b = std::move(builder)] { return std::shared_ptr<void>(b()); };
    }

    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> builder) {
        add(typeid(T), Kind::Factory).builder = [b = std::move(builder)] {
            return std::shared_ptr<void>(b());
        };
    }

    // Registers an instance that already exists as a singleton of type T.
    template <class T>
    void registerSingleton(std::shared_ptr<T> instance) {
        add(typeid(T), Kind::Instance).instance = std::shared_ptr<void>(std::move(instance));
    }

    template <class T>
    std::shared_ptr<T> get() {
        return std::static_pointer_cast<T>(resolve(typeid(T)));
    }

    template <class T>
    bool isRegistered() const {
        return slots_.contains(std::type_index(typeid(T)));
    }

    // Registrations in the order they were made.
    std::vector<Registration> registrations() const;

    // Forgets every registration and instance. For tests only.
    void reset();

private:
    struct Slot {
        Kind kind;
        std::function<std::shared_ptr<void>()> builder;
        std::shared_ptr<void> instance;
        bool building = false;
    };

    Slot& add(const std::type_info& type, Kind kind);
    std::shared_ptr<void> resolve(const std::type_info& type);

    std::map<std::type_index, Slot> slots_;
    std::vector<Registration> order_;
};

inline ServiceLocator& sl() {
    return ServiceLocator::instance();
}

}  // namespace kv
