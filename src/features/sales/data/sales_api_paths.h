#pragma once

#include <QString>

// The back-office paths of quotes and invoices. A record's path is the collection's, "/" and its id.
namespace kv::sales_api {

inline constexpr char kQuotes[] = "/api/v1/quotes";
inline constexpr char kInvoices[] = "/api/v1/invoices";

// POST: turns a quote into an invoice.
inline QString quoteConversion(const QString& id) {
    return QString::fromLatin1(kQuotes) + QLatin1Char('/') + id + QStringLiteral("/convert-to-invoice");
}

// POST: records a payment against an invoice.
inline QString invoicePayment(const QString& id) {
    return QString::fromLatin1(kInvoices) + QLatin1Char('/') + id + QStringLiteral("/payment");
}

}  // namespace kv::sales_api
