#include "features/sales/data/sales_requests.h"

#include <QStringList>

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/json/json_fields.h"
#include "core/network/http_exception.h"
#include "core/network/server_envelope.h"

namespace kv::sales_requests {
namespace {

Json itemsOf(const QuoteRequest& request) {
    Json items = Json::array();
    for (const QuoteItemInput& item : request.items) items.push_back(item.toJson());
    return items;
}

QString plainText(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

}  // namespace

QString dateText(const QDateTime& at) {
    return at.date().toString(QStringLiteral("yyyy-MM-dd"));
}

Json quoteCreateBody(const QuoteRequest& r) {
    return Json{
        {"customer_id", json::valueOrNull(r.customerId)},
        {"quote_date", dateText(r.quoteDate).toStdString()},
        {"valid_until", dateText(r.validUntil).toStdString()},
        {"notes", json::textOrNull(r.notes)},
        {"terms", json::textOrNull(r.terms)},
        {"items", itemsOf(r)},
    };
}

Json quoteUpdateBody(const QuoteRequest& r) {
    return Json{
        {"customer_id", json::valueOrNull(r.customerId)},
        {"quote_date", dateText(r.quoteDate).toStdString()},
        {"valid_until", dateText(r.validUntil).toStdString()},
        {"status", r.status.toStdString()},
        {"notes", json::textOrNull(r.notes)},
        {"terms", json::textOrNull(r.terms)},
        {"items", itemsOf(r)},
    };
}

Json paymentBody(double amount, const QString& method) {
    return Json{
        {"amount", amount},        {"payment_method", method.toStdString()},
        {"payment_date", nullptr}, {"reference", nullptr},
        {"notes", nullptr},
    };
}

QString fieldErrorsText(const Json& errors) {
    QStringList entries;
    if (errors.is_object()) {
        for (const auto& [field, messages] : errors.items()) {
            QStringList texts;
            if (messages.is_array()) {
                for (const Json& m : messages) texts << plainText(m);
            } else {
                texts << plainText(messages);
            }
            entries << QString::fromStdString(field) + QStringLiteral(": [") +
                           texts.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
    }
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString failureText(Call call, const std::exception& error) {
    if (const auto* http = dynamic_cast<const HttpException*>(&error)) {
        const int status = http->statusCode().value_or(0);
        if (status == 422 && (call == Call::Create || call == Call::Update || call == Call::Payment)) {
            const Json* errors = json::valueAt(http->body(), "errors");
            //% "the request was refused"
            const QString refused = kv::tr("request_refused");
            //% "Validation error: %1"
            return kv::tr("validation_error_detail")
                .arg(errors ? fieldErrorsText(*errors) : ServerEnvelope::messageOr(http->body(), refused));
        }
        if (status >= 500 && call == Call::Create) {
            // The server may have kept the quote before it failed: saving the same form again
            // sends the same request id, so it is never made twice.
            //% "The back office had a problem (status %1) and may have kept this quote. Save again: it will not be made twice."
            return kv::tr("quote_create_unconfirmed").arg(status);
        }
        if (status >= 500 && call == Call::Payment) {
            // The same: the payment form sends its one request id on every try.
            //% "The back office had a problem (status %1) and may have taken this payment. Record it again: it will not be taken twice."
            return kv::tr("invoice_payment_unconfirmed").arg(status);
        }
        if (status == 403 && call == Call::Convert) {
            //% "the server refused it"
            const QString refused = kv::tr("server_refused_it");
            //% "Quote cannot be converted: %1"
            return kv::tr("quote_not_convertible").arg(ServerEnvelope::messageOr(http->body(), refused));
        }
        //% "Network error: %1"
        return kv::tr("network_error_detail").arg(http->toString());
    }
    // The envelope's refusal, in the server's words or the call's own.
    if (errorKind(error) == ErrorKind::Server) {
        if (const auto* e = dynamic_cast<const Error*>(&error)) {
            if (auto message = e->ownMessage()) return *message;
        }
    }
    const auto* e = dynamic_cast<const Error*>(&error);
    const std::optional<QString> own = e ? e->ownMessage() : std::nullopt;
    return kv::tr("network_error_detail").arg(own.value_or(errorText(error)));
}

}  // namespace kv::sales_requests
