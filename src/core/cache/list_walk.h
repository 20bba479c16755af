#pragma once

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json/json.h"
#include "core/json/mapped_file.h"
#include "core/offline/record_id.h"

namespace kv {

// Walks a list file one record at a time, in order: `each` gets a record's bytes as they stand in
// the file and its "id" (nothing when it has none); it returns false to stop. Each record's id is
// read with simdjson's On-Demand parser, whose buffers hold one record, not the whole list. False
// when the bytes are not a plain list of objects (the caller then reads the whole list, which says
// what it is).
bool walkRecords(const json::MappedFile& file,
                 const std::function<bool(std::string_view record, const std::optional<RecordId>& id)>& each);

// The "id" of a record of a list; nothing when it is no object or has none.
std::optional<RecordId> recordIdOf(const Json& record);

// A change of one record kept beside a list file, a line each: a record put in the place of the
// first record of its id (or added at the end when none has it), a record added at the end, or every
// record of an id taken out.
struct ListChange {
    enum class Kind { put, append, remove };
    Kind kind = Kind::put;
    Json record;                 // put, append
    std::optional<RecordId> id;  // put, append: the record's id; remove: the id taken out
};

// The changes of a file's text, in order; a line that is no change (one cut short by a crash) is
// left out.
std::vector<ListChange> listChanges(const QByteArray& text);

// `changes` made, in order, to `list` (a sequence of elements that each hold a record): `idOf` gives
// an element's record id, `put` puts a record in an element, `make` makes an element of a record.
// What every reader of a list file and its changes makes of them.
template <class List, class IdOf, class Put, class Make>
void applyListChanges(List& list, const std::vector<ListChange>& changes, IdOf idOf, Put put, Make make) {
    for (const ListChange& change : changes) {
        const auto named = [&](const auto& element) { return change.id && idOf(element) == change.id; };
        if (change.kind == ListChange::Kind::remove) {
            list.erase(std::remove_if(list.begin(), list.end(), named), list.end());
            continue;
        }
        if (change.kind == ListChange::Kind::put) {
            const auto same = std::find_if(list.begin(), list.end(), named);
            if (same != list.end()) {
                put(*same, change.record);
                continue;
            }
        }
        list.push_back(make(change.record));
    }
}

}  // namespace kv
