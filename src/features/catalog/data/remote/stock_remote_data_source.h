#pragma once

#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/json/json.h"

namespace kv {

class HttpClient;

// Stock adjustments on the back office.
class StockRemoteDataSource {
public:
    explicit StockRemoteDataSource(std::shared_ptr<HttpClient> client);

    // POST "/api/v1/catalog/stock/adjust" with product_id, quantity, type (the caller's kind, e.g.
    // "add", "remove" or "set"), reason "adjustment" and note "Adjusted via POS admin". Gives `data`
    // (holding "quantity_after"). With a variant id the adjustment is that variant's ("variant_id"),
    // not the product's. A 422 throws a plain error of kind Validation holding the server's
    // messages, one line per field (its "message" when it named no field, else "the request was
    // refused" in the shop's language), for the caller to set in its own words.
    QCoro::Task<Json> adjustStock(qint64 productId, QString type, double quantity,
                                  std::optional<qint64> variantId = std::nullopt);

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace kv
