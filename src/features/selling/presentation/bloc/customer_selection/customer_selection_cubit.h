#pragma once

#include <QString>

#include "core/state/cubit.h"

namespace kv {

// The customer picker's registered state holder. It has one state and no operations; the picker
// works through its own search (CustomerSearch).
struct CustomerSelectionState {
    bool operator==(const CustomerSelectionState&) const = default;
    QString toString() const { return QStringLiteral("CustomerSelectionState.initial()"); }
};

class CustomerSelectionCubit : public Cubit<CustomerSelectionState> {
public:
    CustomerSelectionCubit() : Cubit(CustomerSelectionState{}) {}
};

}  // namespace kv
