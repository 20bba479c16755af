/*
 * Builds the JSON text of a whole catalogue by plain string appending, with no JSON library and no
 * random data, so equal sizes give identical text. Each value is worked out from the running id of
 * its row. That lets variantBarcode and scaleLabel recompute a code found in the reply without
 * reading it, as long as their arithmetic stays in step with the product loop in catalogueReply.
 */
#include "catalog_reply.h"

#include <cstdio>
#include <vector>

namespace kv::bench {
namespace {

// The words go into the JSON unescaped, so they must hold no quotes or backslashes. kSearchWord
// has to stay in this list.
const std::vector<std::string> kWords = {
    "tea",     "coffee", "olive",  "butter", "cheese",  "yogurt", "bread",   "flour",  "sugar",  "salt",
    "pepper",  "rice",   "pasta",  "tomato", "onion",   "garlic", "lemon",   "orange", "apple",  "banana",
    "milk",    "cream",  "honey",  "jam",    "cookie",  "cake",   "water",   "juice",  "soda",   "soap",
    "shampoo", "tissue", "candle", "broom",  "bucket",  "sponge", "battery", "bulb",   "cable",  "tape",
    "pen",     "pencil", "paper",  "folder", "stapler", "glue",   "ruler",   "eraser", "marker", "chalk",
    "almond",  "walnut", "raisin", "date",   "fig",     "mint",   "thyme",   "cumin",  "ginger", "saffron"};

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

}  // namespace

// Two numbers are set aside per product, so codes are unique only for variants 0 and 1: variant 2
// of product 5 would equal variant 0 of product 6.
std::string variantBarcode(int productId, int variant) {
    return std::to_string(6120000000000LL + 2LL * productId + variant);
}

// For 100,000 products the code is 05000, the sku of product 50,000. Below 20 products it is
// 00000, which no product carries.
std::string scaleLabel(int products) {
    char body[32];
    std::snprintf(body, sizeof body, "21%05d01234", (products / 20) % 100000);  // product products/2, weighed
    // EAN-13 check digit, with weights 1 and 3 in turn. 210500001234 sums to 42, so the digit is
    // 8; the outer modulo turns a 10 into 0.
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (body[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return std::string(body) + static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string catalogueReply(const ReplySize& size) {
    std::string out;
    // Reserving up front avoids copying a text of many megabytes as it grows. The cast comes first
    // so that the product is not computed in int.
    out.reserve(static_cast<std::size_t>(size.products) * 720 + 1'000'000);
    out += R"({"success":true,"message":"Catalog synced","data":{"categories":[)";
    for (int i = 1; i <= size.categories; ++i) {
        if (i > 1) out += ',';
        const std::string n = std::to_string(i);
        // The first 20 categories are roots and later ones hang under them: 21 under 2, 40 under
        // 1.
        out += R"({"id":)" + n + R"(,"parent_id":)" + (i > 20 ? std::to_string(i % 20 + 1) : "null") +
               R"(,"name":{"en":"Category )" + n + R"(","fr":"Catégorie )" + n + R"(","ar":"فئة )" + n +
               R"("},"image":"categories/)" + n + R"(.png","is_active":true})";
    }
    out += R"(],"products":[)";
    for (int i = 1; i <= size.products; ++i) {
        if (i > 1) out += ',';
        const std::string n = std::to_string(i);
        // 7 shares no factor with the 60 words, so 60 consecutive ids use each word once. Product
        // 17 gives 119 % 60 = 59, "saffron".
        const std::string& word = kWords[static_cast<std::size_t>(i * 7) % kWords.size()];
        const bool weighed = i % 10 == 0;
        char code[16];
        std::snprintf(code, sizeof code, "%05d", i / 10);
        // Every tenth product is weighed and has a bare five-digit sku, the form scaleLabel
        // embeds.
        const std::string sku = weighed ? std::string(code) : "SKU-" + n;
        const double price = 10 + i % 100 * 0.5;
        // Only odd ids get a product barcode. The category modulo needs at least one category.
        out += R"({"id":)" + n + R"(,"name":{"en":"Fine )" + word + " " + n + R"(","fr":"Beau )" + word +
               " " + n + R"(","ar":"منتج )" + n + R"("},"sku":")" + sku + R"(","barcode":)" +
               (i % 2 ? "\"" + std::to_string(6110000000000LL + i) + "\"" : std::string("null")) +
               R"(,"description":)" +
               (i % 5 == 0 ? R"({"en":"A fine product number )" + n + R"("})" : std::string("null")) +
               R"(,"category_id":)" + std::to_string(i % size.categories + 1) + R"(,"image":"products/)" + n +
               R"(.jpg","price":)" + number(price) + R"(,"min_price":)" + number(price * 0.8) +
               R"(,"wholesale_price":)" + (i % 4 == 0 ? number(price * 0.7) : std::string("null")) +
               R"(,"tax_rate":20,"is_weighed":)" + (weighed ? "true" : "false") +
               R"(,"stock_quantity":25,"updated_at":"2026-01-02T10:00:00.000000Z","variants":[)";
        for (int v = 0; v < size.variantsPerProduct; ++v) {
            if (v) out += ',';
            // Variant ids run on across products: with two each, product 3 has 5 and 6.
            out += R"({"id":)" +
                   std::to_string(static_cast<long long>(size.variantsPerProduct) * (i - 1) + v + 1) +
                   R"(,"product_id":)" + n + R"(,"sku":")" + sku + (v ? "-L" : "-S") + R"(","barcode":")" +
                   variantBarcode(i, v) + R"(","price":)" + number(price + v) +
                   R"(,"min_price":0.0,)"
                   R"("wholesale_price":null,"stock_quantity":)" +
                   number(12.5 + v) + R"(,"attributes":{"size":")" + (v ? "L" : "S") + R"("}})";
        }
        out += "]}";
    }
    out += R"(],"customers":[)";
    for (int i = 1; i <= size.customers; ++i) {
        if (i > 1) out += ',';
        const std::string n = std::to_string(i);
        out += R"({"id":)" + n + R"(,"name":"Customer )" + n + R"(","phone":"06)" +
               std::to_string(10000000 + i) + R"(","email":)" +
               (i % 3 ? "\"c" + n + "@example.test\"" : std::string("null")) + R"(,"address":")" + n +
               R"( Main Street","city":"Rabat","balance":)" + number(i % 7 * 1.25) + "}";
    }
    // The closing braces end settings, data and the envelope, in that order.
    out +=
        R"(],"settings":{"currency":"DH","locale":"fr","branch_name":"Central","tenant_name":"Kortiva Market",)"
        R"("tax_inclusive":true,"receipt_footer":"Merci"}}})";
    return out;
}

}  // namespace kv::bench
