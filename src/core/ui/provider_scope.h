#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kv::ui {

// Hands shared objects (state machines, mostly) to a widget subtree. A widget below asks with
// `lookup<T>(this)`: the nearest enclosing scope that provides a T answers. Dialogs opened with a
// parent inside the subtree find the same objects.
//
// A lazy provision makes its object the first time something asks for it; when the scope goes (with
// its widget) it disposes of what it made, in the reverse order of making, and of nothing else.
class ProviderScope {
public:
    ProviderScope() = default;
    ProviderScope(const ProviderScope&) = delete;
    ProviderScope& operator=(const ProviderScope&) = delete;
    ~ProviderScope();

    template <class T>
    void provide(std::shared_ptr<T> value) {
        values_[std::type_index(typeid(T))] = Entry{std::shared_ptr<void>(std::move(value)), {}, {}};
    }

    // `make` runs at the first get<T>(); `dispose` (may be empty) when the scope goes, if it ran.
    template <class T>
    void provideLazy(std::function<std::shared_ptr<T>()> make, std::function<void(T&)> dispose = {}) {
        Entry entry;
        entry.make = [make = std::move(make)]() -> std::shared_ptr<void> { return make(); };
        if (dispose) {
            entry.dispose = [dispose = std::move(dispose)](const std::shared_ptr<void>& value) {
                dispose(*std::static_pointer_cast<T>(value));
            };
        }
        values_[std::type_index(typeid(T))] = std::move(entry);
    }

    template <class T>
    std::shared_ptr<T> get() const {
        return std::static_pointer_cast<T>(value(std::type_index(typeid(T))));
    }

    // Whether a lazy T was made already (a provided one always counts as made).
    template <class T>
    bool isMade() const {
        auto it = values_.find(std::type_index(typeid(T)));
        return it != values_.end() && it->second.value != nullptr;
    }

    // Attaches the scope to a widget; it lives as long as the widget.
    static ProviderScope& of(QWidget* owner);
    static ProviderScope* find(const QWidget* owner);

private:
    struct Entry {
        std::shared_ptr<void> value;
        std::function<std::shared_ptr<void>()> make;
        std::function<void(const std::shared_ptr<void>&)> dispose;
    };
    std::shared_ptr<void> value(std::type_index type) const;

    mutable std::unordered_map<std::type_index, Entry> values_;
    mutable std::vector<std::type_index> made_;  // lazy values, in the order they were made
};

// The nearest T provided at or above `widget`, or nullptr.
template <class T>
std::shared_ptr<T> lookup(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* scope = ProviderScope::find(w)) {
            if (auto value = scope->get<T>()) return value;
        }
    }
    return nullptr;
}

}  // namespace kv::ui
