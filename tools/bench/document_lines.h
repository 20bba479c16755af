#pragma once

// What the document benchmarks make their quotes and invoices of: dates, numbers and lines as the
// back office sends them, and a document's money summed from its lines in whole cents.

#include <QDate>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/json/json.h"

namespace kv::bench {

// A day `fromToday` days from today, as the back office writes a date ("2026-12-17").
inline std::string dayText(int fromToday) {
    return QDate::currentDate().addDays(fromToday).toString(Qt::ISODate).toStdString();
}

// A document's number: "QT-000042".
inline std::string number(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s-%06d", prefix, n);
    return text;
}

// The `n`th line of a document.
inline Json salesLine(int id, int n, int document) {
    const double quantity = 1 + (document + n) % 9;
    const double price = 12.5 + (document * 7 + n * 13) % 400;
    return Json{{"id", id},
                {"product_id", 101 + (document + n * 17) % 600},
                {"product_name", "Product number " + std::to_string(101 + (document + n * 17) % 600)},
                {"variant_id", nullptr},
                {"variant_attributes", nullptr},
                {"quantity", quantity},
                {"unit_price", price},
                {"discount_type", "percent"},
                {"discount_value", 0},
                {"tax_rate", 20},
                {"subtotal", quantity * price}};
}

// The money of a document of those lines, in whole cents.
struct Sums {
    double subtotal = 0, tax = 0, total = 0;
};
inline Sums sumsOf(const Json& items) {
    Sums s;
    for (const Json& l : items) s.subtotal += l["subtotal"].get<double>();
    s.subtotal = std::round(s.subtotal * 100) / 100;
    s.tax = std::round(s.subtotal * 20) / 100;
    s.total = s.subtotal + s.tax;
    return s;
}

// A quote of two or three lines, for a customer (none: `customer` empty, no customer named).
inline Json quoteOf(int id, const std::string& customerName, int customerId) {
    static const char* const statuses[] = {"draft", "sent", "accepted", "converted", "rejected", "expired"};
    Json items = Json::array();
    for (int n = 0; n < 2 + id % 2; ++n) items.push_back(salesLine(id * 3 + n, n, id));
    const Sums s = sumsOf(items);
    const int day = -(id % 365);
    return Json{{"id", id},
                {"quote_number", number("QT", id)},
                {"customer_id", customerId ? Json(customerId) : Json(nullptr)},
                {"customer_name", customerId ? Json(customerName) : Json(nullptr)},
                {"quote_date", dayText(day)},
                {"valid_until", dayText(day + 30)},
                {"status", statuses[id % 6]},
                {"subtotal", s.subtotal},
                {"tax_amount", s.tax},
                {"discount_amount", 0.0},
                {"total", s.total},
                {"notes", id % 3 ? Json(nullptr) : Json("Delivery to the back door.")},
                {"terms", "Prices valid 30 days."},
                {"items", std::move(items)},
                {"created_at", dayText(day) + "T09:00:00.000000Z"},
                {"updated_at", dayText(day) + "T09:00:00.000000Z"}};
}

// How much of an invoice was paid, and how.
struct InvoicePaid {
    double share = 0;  // of its total, 0 to 1 (rounded to the cent)
    const char* status = "unpaid";
    const char* method = "cash";
};

// An invoice of two or three lines for a customer, paid as `how` says.
inline Json invoiceOf(int id, const std::string& customerName, int customerId, const InvoicePaid& how) {
    Json items = Json::array();
    for (int n = 0; n < 2 + id % 2; ++n) items.push_back(salesLine(id * 3 + n, n, id));
    const Sums s = sumsOf(items);
    const int day = -(id % 365);
    const double paid = how.share >= 1 ? s.total : std::round(s.total * how.share * 100) / 100;
    Json payments = Json::array();
    if (paid > 0) {
        payments.push_back(Json{{"id", id},
                                {"payment_date", dayText(day + 3)},
                                {"amount", paid},
                                {"payment_method", how.method},
                                {"reference", nullptr},
                                {"notes", nullptr}});
    }
    return Json{{"id", id},
                {"invoice_number", number("INV", id)},
                {"customer_id", customerId},
                {"customer_name", customerName},
                {"quote_id", nullptr},
                {"invoice_date", dayText(day)},
                {"due_date", dayText(day + 30)},
                {"status", how.status},
                {"subtotal", s.subtotal},
                {"tax_amount", s.tax},
                {"discount_amount", 0.0},
                {"total", s.total},
                {"amount_paid", paid},
                {"balance_due", std::round((s.total - paid) * 100) / 100},
                {"notes", nullptr},
                {"terms", "Payable within 30 days."},
                {"items", std::move(items)},
                {"payments", std::move(payments)},
                {"created_at", dayText(day) + "T09:00:00.000000Z"}};
}

}  // namespace kv::bench
