#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/errors/error.h"
#include "core/json/json.h"
#include "core/util/record_fields.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

// The JSON forms of quotes and invoices as the back office sends them, and as this terminal keeps
// them in its list files ("quotes_list", "invoices_list").
//
// Reading (fromJson) is strict, by the rules of core/json's Fields: a required key must be present
// and not null; texts are JSON strings; amounts any JSON number (never a number written as text);
// ids the server's, above 0 (a JSON real such as 7.0 is taken as its whole part, 7). Keys not listed
// are ignored. The first violation fails the whole object, lines and payments included; the error
// names the record and the key, of the kind given (UnexpectedReply for replies, Cache for the files).
//
// Dates stay the very text that was read: toJson writes them back unchanged, and only toEntity parses
// them (parseIsoDateTime); a text that does not parse fails the conversion, not the reading.
//
// toJson writes every key in the order of the fields, an absent optional value as null.
namespace kv {

struct QuoteItemModel {
    std::int64_t id = 0;
    std::int64_t productId = 0;
    QString productName;
    std::optional<std::int64_t> variantId;
    std::optional<QString> variantAttributes;
    double quantity = 0;
    double unitPrice = 0;
    QString discountType;
    double discountValue = 0;
    double taxRate = 0;
    double subtotal = 0;

    static QuoteItemModel fromJson(const Json& object, ErrorKind kind = ErrorKind::UnexpectedReply);
    Json toJson() const;
    QuoteItem toEntity() const;

    KV_RECORD(QuoteItemModel, id, productId, productName, variantId, variantAttributes, quantity, unitPrice,
              discountType, discountValue, taxRate, subtotal)
};

// The same keys and rules as a quote line.
struct InvoiceItemModel {
    std::int64_t id = 0;
    std::int64_t productId = 0;
    QString productName;
    std::optional<std::int64_t> variantId;
    std::optional<QString> variantAttributes;
    double quantity = 0;
    double unitPrice = 0;
    QString discountType;
    double discountValue = 0;
    double taxRate = 0;
    double subtotal = 0;

    static InvoiceItemModel fromJson(const Json& object, ErrorKind kind = ErrorKind::UnexpectedReply);
    Json toJson() const;
    InvoiceItem toEntity() const;

    KV_RECORD(InvoiceItemModel, id, productId, productName, variantId, variantAttributes, quantity, unitPrice,
              discountType, discountValue, taxRate, subtotal)
};

struct QuoteModel {
    std::int64_t id = 0;
    QString quoteNumber;
    std::optional<std::int64_t> customerId;
    std::optional<QString> customerName;
    QString quoteDate;   // as sent
    QString validUntil;  // as sent
    QString status;
    double subtotal = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double total = 0;
    std::optional<QString> notes;
    std::optional<QString> terms;
    std::vector<QuoteItemModel> items;

    static QuoteModel fromJson(const Json& object, ErrorKind kind = ErrorKind::UnexpectedReply);
    Json toJson() const;
    // Throws kv::Exception (of the kind given) when a date does not parse.
    Quote toEntity(ErrorKind kind = ErrorKind::UnexpectedReply) const;

    KV_RECORD(QuoteModel, id, quoteNumber, customerId, customerName, quoteDate, validUntil, status, subtotal,
              taxAmount, discountAmount, total, notes, terms, items)
};

struct InvoicePaymentModel {
    std::int64_t id = 0;
    QString paymentDate;  // as sent
    double amount = 0;
    QString paymentMethod;
    std::optional<QString> reference;
    std::optional<QString> notes;

    static InvoicePaymentModel fromJson(const Json& object, ErrorKind kind = ErrorKind::UnexpectedReply);
    Json toJson() const;
    InvoicePayment toEntity(ErrorKind kind = ErrorKind::UnexpectedReply) const;

    KV_RECORD(InvoicePaymentModel, id, paymentDate, amount, paymentMethod, reference, notes)
};

struct InvoiceModel {
    std::int64_t id = 0;
    QString invoiceNumber;
    std::optional<std::int64_t> customerId;
    std::optional<QString> customerName;
    std::optional<std::int64_t> quoteId;
    QString invoiceDate;  // as sent
    QString dueDate;      // as sent
    QString status;
    double subtotal = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double total = 0;
    double amountPaid = 0;
    double balanceDue = 0;
    std::optional<QString> notes;
    std::optional<QString> terms;
    std::vector<InvoiceItemModel> items;
    std::vector<InvoicePaymentModel> payments;

    static InvoiceModel fromJson(const Json& object, ErrorKind kind = ErrorKind::UnexpectedReply);
    Json toJson() const;
    Invoice toEntity(ErrorKind kind = ErrorKind::UnexpectedReply) const;

    KV_RECORD(InvoiceModel, id, invoiceNumber, customerId, customerName, quoteId, invoiceDate, dueDate,
              status, subtotal, taxAmount, discountAmount, total, amountPaid, balanceDue, notes, terms, items,
              payments)
};

}  // namespace kv
