#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/state/broadcast.h"
#include "features/records/customer.h"
#include "features/records/product.h"
#include "features/sales/domain/entities/quote.h"

class QWidget;

namespace kv {

class AppSettings;

// A page of the catalogue the editor's picker asks for: the products whose name or code holds
// `search` (all of them for an empty text), from `offset` on, at most `limit` of them.
struct QuoteProductQuery {
    QString search;
    std::int64_t offset = 0;
    std::int64_t limit = 10;
};

// One page of matching products and how many match in all. `pending`: the answer is not ready yet;
// the same watch delivers it later.
struct QuoteProductPage {
    std::vector<Product> products;
    std::int64_t total = 0;
    bool pending = false;
};

// The merchant lines and paper format printed documents use: what the editor's print settings
// change. `format` is "mm80", "mm58", "a4" or "a5".
struct QuotePrintHeader {
    QString merchantName;
    QString merchantAddress;
    QString merchantPhone;
    QString format;
};

// What the quote editor takes from the rest of the terminal. The composition root fills it from the
// terminal's stores, the catalogue and the printed documents; an empty entry leaves its part out
// (no customers, no products, nothing to print).
struct QuoteEditorServices {
    std::shared_ptr<AppSettings> settings;  // currency and language; none: the default currency and English
    // The terminal's customers. A failure is thrown (the editor then offers Retry).
    std::function<QCoro::Task<std::vector<Customer>>()> customers;
    // Watches one page of the catalogue: the page is delivered at once (or once ready) and again
    // when the stored products change, until the subscription ends. Never the whole catalogue.
    std::function<Subscription(QuoteProductQuery, std::function<void(const QuoteProductPage&)>)> products;
    // Opens the print preview of the quote (on A4) over `host`.
    std::function<void(QWidget* host, const Quote& quote)> print;
    // The A4 text of the quote with the merchant lines as stored; thrown on a settings failure.
    std::function<QString(const Quote& quote)> a4Text;
    // Reads and writes the merchant lines and format; both throw on failure. Saving keeps every
    // other receipt setting as it is.
    std::function<QuotePrintHeader()> loadPrintHeader;
    std::function<void(const QuotePrintHeader&)> savePrintHeader;

    // The services the composition root registered, or an empty set when it registered none.
    static QuoteEditorServices fromServiceLocator();
};

}  // namespace kv
