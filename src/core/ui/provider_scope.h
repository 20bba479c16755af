#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace kv::ui {

// Hands shared objects (state machines, mostly) to a widget subtree. A widget below asks with
// `lookup<T>(this)`: the nearest enclosing scope that provides a T answers. Dialogs opened with a
// parent inside the subtree find the same objects.
class ProviderScope {
public:
    template <class T>
    void provide(std::shared_ptr<T> value) {
        values_[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(value));
    }

    template <class T>
    std::shared_ptr<T> get() const {
        auto it = values_.find(std::type_index(typeid(T)));
        return it == values_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    // Attaches the scope to a widget; it lives as long as the widget.
    static ProviderScope& of(QWidget* owner);
    static ProviderScope* find(const QWidget* owner);

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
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
