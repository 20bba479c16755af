#pragma once

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/util/changed_list.h"
#include "core/util/shared_list.h"

namespace kv {

// The list a document machine (quotes, invoices, purchase orders) last published, none before its
// first load, into which the outcome of a write is put: the record the server gave back in its
// place, a new one at the end, a deleted one gone. Long lists are changed off the window's thread.
template <class R>
class PublishedList {
public:
    using Change = std::function<void(std::vector<R>&)>;

    bool has() const { return list_.has_value(); }
    SharedList<R> get() const { return list_.value_or(SharedList<R>{}); }
    void set(SharedList<R> list) { list_ = std::move(list); }

    // The list with `change` made to it (made again off the window's thread when long); when a list
    // is published meanwhile, the change is made to that one instead.
    QCoro::Task<SharedList<R>> changed(Change change) {
        const std::function<SharedList<R>()> latest = [this] { return get(); };
        // Named before the co_await: g++ 12 destroys the temporaries of a co_await expression twice.
        QCoro::Task<SharedList<R>> changing = changedLatest<R>(latest, std::move(change));
        co_return co_await std::move(changing);
    }

private:
    std::optional<SharedList<R>> list_;
};

// Every record of `record`'s id replaced by it; `orAdd`: added at the end when none has it.
template <class R>
void putRecord(std::vector<R>& records, const R& record, bool orAdd = true) {
    bool found = false;
    for (R& r : records) {
        if (r.id == record.id) {
            r = record;
            found = true;
        }
    }
    if (!found && orAdd) records.push_back(record);
}

// Every record of that id taken out.
template <class R, class Id>
void removeRecord(std::vector<R>& records, const Id& id) {
    std::erase_if(records, [&](const R& r) { return r.id == id; });
}

}  // namespace kv
