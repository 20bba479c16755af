#pragma once

#include <QBoxLayout>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <vector>

#include "core/collections/document_outcome.h"
#include "core/collections/record_table_model.h"
#include "core/state/broadcast.h"
#include "core/ui/load_area.h"
#include "core/ui/record_table_view.h"

namespace kv::ui {

// The parts of a back-office list: the records' model, the search and filter proxy over it, the
// table over the proxy and the load area around the table.
template <class R>
struct RecordList {
    RecordTableModel<R>* model = nullptr;
    RecordFilterProxy* proxy = nullptr;
    RecordTableView* table = nullptr;
    LoadArea* area = nullptr;
};

// Builds a list's parts in `owner` and adds the load area to `column`, taking the room left. A row's
// action button runs `act` with the row's record and the action's key; `shownChanged` runs whenever
// the rows shown change (new records, search, sort).
template <class R>
RecordList<R> buildRecordList(QWidget* owner, QBoxLayout* column, std::vector<Column<R>> columns,
                              const QString& objectName, std::function<void(const R&, const QString&)> act,
                              std::function<void()> shownChanged) {
    RecordList<R> list;
    list.model = new RecordTableModel<R>(std::move(columns));
    list.model->setParent(owner);
    list.proxy = new RecordFilterProxy(owner);
    list.proxy->setSourceModel(list.model);
    list.table = new RecordTableView;
    list.table->setObjectName(objectName);
    list.table->setRecordModel(list.proxy);
    list.area = new LoadArea(list.table, owner);
    column->addWidget(list.area, 1);

    QObject::connect(list.table, &RecordTableView::actionTriggered, owner,
                     [model = list.model, act = std::move(act)](int sourceRow, const QString& key) {
                         act(model->record(sourceRow), key);
                     });
    QObject::connect(list.proxy, &QAbstractItemModel::modelReset, owner, shownChanged);
    QObject::connect(list.proxy, &QAbstractItemModel::layoutChanged, owner, shownChanged);
    return list;
}

// Follows the machine of a plain list: a write's outcome goes to `outcome`; any other state is the
// list's own, kept in `listed` (what showListState shows), its records put into `model` when loaded
// (only when they changed), then `render` runs. A write's outcome leaves `listed` as it was.
template <class Machine, class R>
[[nodiscard]] Subscription followList(
    Machine& machine, RecordTableModel<R>* model, DocumentState<R>& listed,
    std::type_identity_t<std::function<void(const DocumentState<R>&)>> outcome,
    std::function<void()> render) {
    return machine.listen([model, &listed, outcome = std::move(outcome),
                           render = std::move(render)](const DocumentState<R>& state) {
        if (isWriteOutcome(state)) {
            outcome(state);
            return;
        }
        listed = state;
        if (state.kind == DocumentKind::loaded && model->records() != state.records.shared())
            model->setRecords(state.records.shared());
        render();
    });
}

// The mark over the rows of a list in `state`: that its figures may be out of date (a write whose
// outcome is not known, and no read since), else that it is this terminal's copy, read offline.
template <class R>
ContentMark contentMarkOf(const DocumentState<R>& state) {
    return state.mayBeOutOfDate ? ContentMark::mayBeOutOfDate
           : state.fromCopy     ? ContentMark::fromCache
                                : ContentMark::none;
}

// Shows the state of a plain list's load in its load area: the spinner while it loads, the load's
// problem, the empty state when `empty`, else the rows (marked as contentMarkOf says). True once a
// load has ended well, when the counters above the list have something to count.
template <class R>
bool showListState(LoadArea* area, const DocumentState<R>& state, bool empty, const char* emptyIcon,
                   const QString& emptyText) {
    const bool loading = state.kind == DocumentKind::initial || state.kind == DocumentKind::loading;
    const bool failed = state.kind == DocumentKind::failed;
    if (loading) {
        area->showLoading();
    } else if (failed) {
        area->showProblem(state.problem.value_or(LoadProblem{LoadProblemKind::error, state.message}));
    } else if (empty) {
        area->showEmpty(emptyIcon, emptyText);
    } else {
        area->showContent(contentMarkOf(state));
    }
    return !loading && !failed;
}

}  // namespace kv::ui
