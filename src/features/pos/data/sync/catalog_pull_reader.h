#pragma once

#include <cstddef>
#include <string_view>

#include "features/pos/data/local/database/catalog_writer.h"

namespace kv {

// Reads the reply of a catalogue pull in one pass over its bytes, without a document of the whole
// reply (simdjson On-Demand), and writes each record through a CatalogWriter as soon as it is read.
// Run it on a worker thread with a connection of its own: the user-interface thread goes on reading
// the previous catalogue (WAL) until the writer commits.
//
// The rules are those of CatalogPayload and the import, word for word: the envelope first (a body
// that is not a JSON object: ServerFailure "Invalid response format"; "success" not the boolean
// true: ServerFailure with the reply's "message", else "Sync failed"), then "data": "categories" and
// "products" lists, "customers" a list or missing or null, "settings" an object, every record read
// strictly. A malformed record, a body that breaks off part-way or a database error throws, and the
// writer's transaction is rolled back: the catalogue stays as it was.
class CatalogPullReader {
public:
    // Bytes that must be readable after the end of the body; a body without them is copied first.
    static constexpr std::size_t kPadding = 64;

    struct Result {
        db::CatalogWriter::Counts counts;
        db::TableSet tables;
    };

    // `capacity`: how many bytes from body.data() may be read (at least body.size() + kPadding to
    // read in place).
    static Result import(std::string_view body, std::size_t capacity, db::SqliteConnection& connection,
                         db::CatalogWriter::Mode mode);
};

}  // namespace kv
