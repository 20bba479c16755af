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
