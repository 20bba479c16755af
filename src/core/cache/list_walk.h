#pragma once

#include <functional>
#include <optional>
#include <string_view>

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

}  // namespace kv
