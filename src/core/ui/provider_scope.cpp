#include "core/ui/provider_scope.h"

#include <QObject>

namespace kv::ui {
namespace {

// Owned by the widget it is attached to, so the scope dies with it.
class ScopeHolder : public QObject {
    Q_OBJECT
public:
    explicit ScopeHolder(QWidget* owner) : QObject(owner) { setObjectName(kName); }
    ProviderScope scope;
    static constexpr const char* kName = "kv_provider_scope";
};

}  // namespace

ProviderScope::~ProviderScope() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        auto entry = values_.find(*it);
        if (entry != values_.end() && entry->second.dispose && entry->second.value)
            entry->second.dispose(entry->second.value);
    }
}

std::shared_ptr<void> ProviderScope::value(std::type_index type) const {
    auto it = values_.find(type);
    if (it == values_.end()) return nullptr;
    Entry& entry = it->second;
    if (!entry.value && entry.make) {
        // Made once: whatever the maker looks up while it runs sees no half-made entry.
        auto make = std::move(entry.make);
        entry.make = nullptr;
        std::shared_ptr<void> made;
        try {
            made = make();
        } catch (...) {
            // Nothing was made: the next request tries again.
            values_[type].make = std::move(make);
            throw;
        }
        // The maker may have provided or looked up other values: find the entry again.
        auto again = values_.find(type);
        if (again == values_.end()) return made;
        again->second.value = made;
        made_.push_back(type);
        return made;
    }
    return entry.value;
}

ProviderScope& ProviderScope::of(QWidget* owner) {
    if (auto* existing = find(owner)) return *existing;
    return (new ScopeHolder(owner))->scope;
}

ProviderScope* ProviderScope::find(const QWidget* owner) {
    auto* holder = owner->findChild<ScopeHolder*>(ScopeHolder::kName, Qt::FindDirectChildrenOnly);
    return holder ? &holder->scope : nullptr;
}

}  // namespace kv::ui

#include "provider_scope.moc"
