#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

#include "core/collections/document_machine.h"
#include "core/collections/list_outcome.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/units/data/unit_collection.h"

namespace kv {

// Reads the units again; a load asked for while one runs replaces it (only the latest publishes).
struct LoadUnits {
    static constexpr EventPolicy policy = EventPolicy::Restartable;
};
// Deletes a unit; each delete runs on its own.
struct DeleteUnit {
    std::int64_t id = 0;
};

// The units tab's list: loaded from the collection (the copy kept on this terminal while offline,
// which the list then says), deleted through it. A delete the server took or the offline queue
// keeps leaves the list at once, then its outcome comes (queued, never done, when kept offline); a
// refused one leaves the row and fails with the error's text.
class UnitsMachine : public DocumentMachine<UnitsMachine, Unit, std::variant<LoadUnits, DeleteUnit>> {
public:
    using Reload = LoadUnits;

    explicit UnitsMachine(std::shared_ptr<UnitCollection> units);

    using DocumentMachine::on;
    QCoro::Task<> on(const LoadUnits& event, Emit emit);
    DocumentWrite<Unit> writeOf(const DeleteUnit& event) const;

private:
    UnitsMachine(std::shared_ptr<UnitCollection> units, std::shared_ptr<bool> fromCopy);

    std::shared_ptr<UnitCollection> units_;
};

// Sends an editor's result: a create, or an update of `id`. Kept offline, it is queued (a unit made
// offline is amended in the queue, never updated on its temporary id). A create carries `requestId`,
// the editor's client request id, the same on each of its saves (empty: a new one).
QCoro::Task<WriteResult> saveUnit(std::shared_ptr<UnitCollection> units, std::optional<std::int64_t> id,
                                  UnitEditResult result, std::optional<QString> requestId = {});

}  // namespace kv
