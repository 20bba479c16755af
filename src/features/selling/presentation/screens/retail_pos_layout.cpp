/*
 * Registers the sync, slot-supplied and shift machines in this widget's provider scope, then
 * builds the gate as its only view. The registration comes first because the gate's constructor
 * looks up the shift machine at once and throws when it finds none.
 */
#include "features/selling/presentation/screens/retail_pos_layout.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/di/service_locator.h"
#include "core/ui/provider_scope.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/sync/presentation/sync_bloc.h"

namespace kv {

RetailPosLayout::RetailPosLayout(QWidget* parent, SellingSlots slots) : QWidget(parent) {
    setObjectName(QStringLiteral("RetailPosLayout"));
    auto& scope = ui::ProviderScope::of(this);
    scope.provideLazy<SyncBloc>(
        [this] {
            auto bloc = sl().get<SyncBloc>();
            // Started on the next turn of the event loop, once whoever looked it up listens.
            std::weak_ptr<SyncBloc> weak = bloc;
            // The pending start holds the machine weakly, so it neither keeps it alive nor adds to
            // one already closed.
            QTimer::singleShot(0, this, [weak] {
                if (auto machine = weak.lock(); machine && !machine->isClosed())
                    machine->add(SyncEventStarted{});
            });
            return bloc;
        },
        [](SyncBloc& bloc) { bloc.close(); });
    // Called before the slots are moved into the gate below.
    if (slots.provideMachines) slots.provideMachines(scope);
    scope.provideLazy<ShiftBloc>([] { return sl().get<ShiftBloc>(); }, [](ShiftBloc& bloc) { bloc.close(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    gate_ = new ShiftGatedPosScreen(std::move(slots), this);
    column->addWidget(gate_);
}

RetailPosLayout::~RetailPosLayout() = default;

}  // namespace kv
