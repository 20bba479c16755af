#pragma once

#include <QFuture>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/json.h"
#include "core/offline/record_id.h"

namespace kv {

// A list file of the back office's records (LocalJsonCache) kept as the server sends them, each an
// object with its "id": a number (7 and 7.0 name the same record) or, on the endpoints that name
// records by text, a text. Some fields never go to the plain file (passwords, PINs): they are left
// out of every write.
//
// A change of one record (append, put, patch, remove) is kept beside the file and never writes the
// whole list again (LocalJsonCache::putRecord); reads see it. The changes are made on the cache's
// writer thread (LocalJsonCache::changeLater), in the order they were given, and the calls return
// at once: whatever finding a record in a long list takes (a year of documents is some 90 MB) is
// never the caller's, and a later change is never overtaken by an earlier one. Every read waits
// for the changes given before it. A missing or unreadable file, or one that does not hold a list,
// counts as empty.
//
// The file is a copy for showing the records while the server cannot be reached: the server, or the
// offline queue, holds the writes themselves. A copy that cannot be written (a full disk) is only
// logged ("the list copy ... was not updated"): the file keeps its previous content whole, and the
// next fetch brings it up to date. So a caller changing records offline queues the write first and
// changes the copy after: a change the queue cannot keep never shows as made.
class JsonRecordList {
public:
    JsonRecordList(QString name, std::vector<std::string> secretKeys = {});

    const QString& name() const { return name_; }

    // The file's list, when it holds one.
    std::optional<Json> read() const;
    // The file's records as objects; nothing when it holds no list, or an item that is no object.
    std::optional<std::vector<Json>> records() const;
    // Replaces the file's content, without the secret fields, here, once the changes given before
    // are made; a failed write is logged and the file keeps what it held.
    void write(Json list) const;

    void append(const Json& record) const;
    // Replaces the first record with the same id as `record`, or appends it when there is none.
    void put(const Json& record) const;
    // The first record of that id takes the patch's entries (its id stays). A file that is not a
    // list of objects counts as empty and is written over.
    void patch(const RecordId& id, const Json& patch) const;
    void patch(std::int64_t id, const Json& patch) const { this->patch(RecordId::of(id), patch); }
    // Removes every record of that id.
    void remove(const RecordId& id) const;
    void remove(std::int64_t id) const { remove(RecordId::of(id)); }

    // A change of the first record of an id: what `change` makes of it takes its place (put).
    // Nothing from `change` leaves the record as it is; an empty `change` only reads it.
    using Change = std::function<std::optional<Json>(Json record)>;
    // Made in turn with the changes above; the future gives the record as the file then holds it
    // (without its secret fields), nothing when the file holds none. What `change` throws is
    // logged, and the record stays.
    QFuture<std::optional<Json>> change(const RecordId& id, Change change) const;
    // patch(), giving the record as patched.
    QFuture<std::optional<Json>> patched(const RecordId& id, const Json& patch) const;

    // The first record of that id, once the changes given before are made: found by walking the
    // file's ids where it stands, with no document of the whole list made (the whole list is read
    // only when the file is not a plain list of objects).
    std::optional<Json> find(const RecordId& id) const;
    std::optional<Json> find(std::int64_t id) const { return find(RecordId::of(id)); }

    // A temporary id (below 0) for a record made here offline: `from` (the moment, in negative
    // milliseconds), or the one below the lowest this process has given for the file when `from`
    // is not below it, so that two records made within the same millisecond never share one. The
    // file is not read: the ids given before this process started are from moments before it.
    std::int64_t temporaryId(std::int64_t from) const;

    // A payload without its secret fields, and those fields (null when there are none).
    std::pair<Json, Json> splitSecrets(const Json& payload) const;

    // Whether a record has that id.
    static bool hasId(const Json& record, const RecordId& id);
    static bool hasId(const Json& record, std::int64_t id) { return hasId(record, RecordId::of(id)); }
    // The records of a list the server sent; throws kv::Exception when it is no list of objects.
    static std::vector<Json> recordsOf(const Json& list);

private:
    Json withoutSecrets(Json record) const;

    QString name_;
    std::vector<std::string> secretKeys_;
};

}  // namespace kv
