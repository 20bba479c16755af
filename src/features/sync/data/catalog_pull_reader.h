#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "features/database/catalog_writer.h"

namespace kv {

// Reads the reply of a catalogue pull as it comes, in one pass and in pieces, never holding the
// reply nor a document of it, and writes each record through a CatalogWriter as soon as it is read
// (simdjson On-Demand parses one record at a time; the rows are written on a thread of their own
// meanwhile, see CatalogRowPipe, and committed on the calling thread). Run it on a worker thread with
// a connection of its own: the user-interface thread goes on reading the previous catalogue (WAL)
// until the writer commits.
//
// The rules are those of the document reader (ServerEnvelope, CatalogPayload and the import), word
// for word: a body that is not one JSON object, or breaks off part-way: ServerFailure "Invalid
// response format"; then the envelope ("success" not the boolean true: ServerFailure with the
// reply's "message", else "Sync failed"), then "data": an object with "categories" and "products"
// lists, "customers" a list or missing or null, "settings" an object (kv::Exception of kind
// UnexpectedReply). Every record is read strictly: a category, product or variant that breaks the
// rules throws kv::Exception of kind UnexpectedReply naming the record and the key, a customer
// db::InvalidDataError naming it by its position; where several are wrong, the one the document
// reader would name is reported, whatever order the keys come in. A reply whose "data", or one of
// its lists, comes twice is refused as not readable. On any error, a database error included, the
// writer's transaction is rolled back: the catalogue stays as it was.
class CatalogPullReader {
public:
    // Bytes readable after the end of a record for the parser (more than it reads ahead).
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

    // Fills at most `room` bytes at `into` with the next bytes of the reply; gives how many, 0 at
    // its end. It may wait for them (a reply still arriving).
    using Source = std::function<std::size_t(char* into, std::size_t room)>;
    // Told now and then, on the reading thread: the bytes of the reply read and the products written.
    using Progress = std::function<void(std::uint64_t bytes, std::int64_t products)>;

    // `known`: in Stage mode, the local ids to write the rows the catalogue already has under;
    // `variants`: in Stage mode, the connection the variants are written on, beside the others.
    static Result import(const Source& source, db::SqliteConnection& connection, db::CatalogWriter::Mode mode,
                         const Progress& progress = {}, const db::KnownIds* known = nullptr,
                         db::SqliteConnection* variants = nullptr);
    // The same for a reply held whole.
    static Result import(std::string_view body, db::SqliteConnection& connection,
                         db::CatalogWriter::Mode mode);
};

}  // namespace kv
