#pragma once

#include <cstddef>
#include <string_view>

#include "features/database/catalog_writer.h"

namespace kv {

// Reads the reply of a catalogue pull without a document of the whole reply (simdjson On-Demand), and
// writes each record through a CatalogWriter as soon as it is read. Run it on a worker thread with a
// connection of its own: the user-interface thread goes on reading the previous catalogue (WAL) until
// the writer commits.
//
// The rules are those of the document reader (ServerEnvelope, CatalogPayload and the import), word
// for word and in the same order: a first pass walks the whole body (a body that is not one JSON
// object, or breaks off part-way: ServerFailure "Invalid response format"), then the envelope
// ("success" not the boolean true: ServerFailure with the reply's "message", else "Sync failed"),
// then "data": an object with "categories" and "products" lists, "customers" a list or missing or
// null, "settings" an object (kv::Exception of kind UnexpectedReply). The second pass reads every
// record strictly as it comes: a category, product or variant that breaks the rules throws
// kv::Exception of kind UnexpectedReply naming the record and the key, a customer
// db::InvalidDataError naming it by its position; where several records are wrong, the one the
// document reader would name is reported. On any error, a database error included, the writer's
// transaction is rolled back: the catalogue stays as it was.
class CatalogPullReader {
public:
    // Bytes that must be readable after the end of the body; a body without them is copied first.
    static constexpr std::size_t kPadding = 64;
    // What one field of a record (a category, product, variant, customer or setting) may hold: lists
    // and maps nested at most this deep, and at most this many bytes (a text, or the JSON text of a
    // list or a map). A field beyond either fails its record: the whole reply is refused.
    static constexpr std::size_t kMaxDepth = 32;
    static constexpr std::size_t kMaxFieldBytes = 64 * 1024;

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
