/*
 * Posts a stock adjustment and unpacks the server's envelope into the resulting object. A
 * validation refusal is caught and rethrown as a plain Exception whose text is ready to show;
 * other errors leave as they came.
 */
#include "features/catalog/data/remote/stock_remote_data_source.h"

#include "core/errors/exceptions.h"
#include "core/i18n/app_translations.h"
#include "core/network/http_client.h"
#include "core/network/http_exception.h"
#include "core/network/server_envelope.h"
#include "features/catalog/data/remote/field_validation_exception.h"
#include "features/catalog/data/remote/pos_api_paths.h"

namespace kv {

StockRemoteDataSource::StockRemoteDataSource(std::shared_ptr<HttpClient> client)
    : client_(std::move(client)) {}

QCoro::Task<Json> StockRemoteDataSource::adjustStock(qint64 productId, QString type, double quantity,
                                                     std::optional<qint64> variantId) {
    // The coroutine's own shared pointer keeps the client alive across the co_await, even if this
    // data source is destroyed meanwhile.
    auto client = client_;
    Json body{{"product_id", productId}};
    // Without a variant the key is left out altogether, not sent as null.
    if (variantId) body["variant_id"] = *variantId;
    body["quantity"] = quantity;
    body["type"] = type.toStdString();
    body["reason"] = "adjustment";
    body["note"] = "Adjusted via POS admin";
    HttpResponse response;
    try {
        response = co_await client->post(QString::fromLatin1(pos_api::kStockAdjust), body);
    } catch (const HttpException& e) {
        if (FieldValidationException::isValidationReply(e)) {
            // The server's own messages, one line per field; without any, its message or ours.
            const Json errors = FieldValidationException::errorsOf(e);
            //% "the request was refused"
            const QString refused = kv::tr("request_refused");
            // FieldValidationException serves only as a formatter here and is not thrown:
            // {"quantity": ["too low"], "type": ["unknown"]} gives "too low" and "unknown" on two
            // lines. The empty check comes first because that formatter would otherwise answer
            // with its general "Validation failed".
            throw Exception(errors.empty() ? ServerEnvelope::messageOr(e.body(), refused)
                                           : FieldValidationException(
                                                 errors, FieldValidationException::Style::MessagesOnly)
                                                 .toString(),
                            ErrorKind::Validation);
        }
        throw;
    }
    co_return ServerEnvelope::asObject(
        //% "Failed to adjust stock"
        ServerEnvelope::data(response.data, kv::tr("stock_adjust_failed")));
}

}  // namespace kv
