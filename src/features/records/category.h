#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/json/json.h"

namespace kv {

// A catalogue category, keyed by the server's id; top-level categories have no parent.
struct Category {
    std::int64_t id = 0;
    std::optional<std::int64_t> parentId;
    Json name = Json::object();  // language code -> text (see localized_text.h)
    std::optional<QString> image;

    QString localizedName(const QString& languageCode) const;

    bool operator==(const Category&) const = default;
    QString toString() const;
};

std::size_t qHash(const Category& c, std::size_t seed = 0) noexcept;

}  // namespace kv
