#pragma once

// The back-office collections the catalogue and staff screens write to, used by the live calls and
// by the routes that replay their queued writes. A record's path is the collection's, "/" and its id.
namespace kv::pos_api {

inline constexpr char kProducts[] = "/api/v1/catalog/products";
inline constexpr char kCategories[] = "/api/v1/catalog/categories";
inline constexpr char kStockAdjust[] = "/api/v1/catalog/stock/adjust";
inline constexpr char kUsers[] = "/api/v1/users";

}  // namespace kv::pos_api
