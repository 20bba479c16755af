/*
 * Writes one requested quote line as the JSON object the back office receives, turning its exact
 * amounts into plain doubles on the way.
 */
#include "features/sales/domain/entities/quote_item_input.h"

#include "core/json/json_fields.h"

namespace kv {

Json QuoteItemInput::toJson() const {
    return Json{
        {"product_id", productId},
        {"variant_id", json::valueOrNull(variantId)},
        {"quantity", quantity},
        {"unit_price", unitPrice.toDouble()},
        {"discount_type", discountType.toStdString()},
        {"discount_value", discountValue.toDouble()},
        {"tax_rate", taxRate},
    };
}

}  // namespace kv
