#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/collections/list_machine.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/units/data/unit_collection.h"

namespace kv {

// The units tab's list: loaded from the collection (the copy kept on this terminal while offline),
// deleted through it; a delete kept offline is queued, never done.
using UnitsMachine = ListMachine<Unit, std::int64_t>;
std::shared_ptr<UnitsMachine> makeUnitsMachine(std::shared_ptr<UnitCollection> units);

// Sends an editor's result: a create, or an update of `id`. Kept offline, it is queued (a unit made
// offline is amended in the queue, never updated on its temporary id).
QCoro::Task<WriteResult> saveUnit(std::shared_ptr<UnitCollection> units, std::optional<std::int64_t> id,
                                  UnitEditResult result);

}  // namespace kv
