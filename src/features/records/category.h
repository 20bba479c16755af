#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "core/json/json.h"
#include "core/util/record_fields.h"

namespace kv {

// A catalogue category, keyed by the server's id; top-level categories have no parent.
struct Category {
    std::int64_t id = 0;
    std::optional<std::int64_t> parentId;
    Json name = Json::object();  // language code -> text (see localized_text.h)
    std::optional<QString> image;

    QString localizedName(const QString& languageCode) const;

    KV_RECORD(Category, id, parentId, name, image)
};

}  // namespace kv
