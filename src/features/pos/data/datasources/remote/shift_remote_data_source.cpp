/*
 * Sends the requests that open, close, add cash to and summarise a shift. Each method builds its
 * path and, for a POST, a JSON body, waits for the client and passes the reply through
 * envelopeData, which gives the `data` or throws. Errors thrown by the client itself pass through
 * unchanged.
 */
#include "features/pos/data/datasources/remote/shift_remote_data_source.h"

#include <utility>

#include "core/errors/exceptions.h"
#include "core/network/http_client.h"

namespace kv {

namespace {

// shiftPath(7, "close") gives "/api/v1/shifts/7/close".
QString shiftPath(std::int64_t shiftId, const char* action) {
    return QStringLiteral("/api/v1/shifts/") + QString::number(shiftId) + QLatin1Char('/') +
           QLatin1String(action);
}

// A missing value becomes an explicit null, so its key is still sent; an empty text stays an empty
// text.
Json textOrNull(const std::optional<QString>& value) {
    if (!value) return nullptr;
    return value->toStdString();
}

// The `data` of a successful envelope; anything else throws with the server's message, or with
// `fallback` when it gave none.
Json envelopeData(const Json& reply, const char* fallback) {
    if (reply.is_object()) {
        const auto success = reply.find("success");
        const auto data = reply.find("data");
        // Only the boolean true counts, so a "success" of 1 is refused, and so is true with `data`
        // missing or null.
        if (success != reply.end() && success->is_boolean() && success->get<bool>() && data != reply.end() &&
            !data->is_null()) {
            return *data;
        }
        const auto message = reply.find("message");
        if (message != reply.end() && message->is_string()) {
            throw Exception(QString::fromStdString(message->get<std::string>()));
        }
    }
    throw Exception(QLatin1String(fallback));
}

}  // namespace

ShiftRemoteDataSource::ShiftRemoteDataSource(std::shared_ptr<HttpClient> client)
    : client_(std::move(client)) {}

QCoro::Task<Json> ShiftRemoteDataSource::openShift(std::int64_t userId, double openingAmount) {
    // Each inner pair starts with a string, so the list becomes a JSON object and not an array.
    const Json body{{"user_id", userId}, {"opening_amount", openingAmount}};
    const HttpResponse reply = co_await client_->post(QStringLiteral("/api/v1/shifts/open"), body);
    co_return envelopeData(reply.data, "Failed to open shift");
}

QCoro::Task<Json> ShiftRemoteDataSource::closeShift(std::int64_t shiftId, double actualClosingAmount,
                                                    std::optional<QString> notes) {
    const Json body{{"actual_closing_amount", actualClosingAmount}, {"notes", textOrNull(notes)}};
    const HttpResponse reply = co_await client_->post(shiftPath(shiftId, "close"), body);
    co_return envelopeData(reply.data, "Failed to close shift");
}

QCoro::Task<Json> ShiftRemoteDataSource::addCashTransaction(std::int64_t shiftId, QString type, double amount,
                                                            std::optional<QString> description) {
    const Json body{
        {"type", type.toStdString()}, {"amount", amount}, {"description", textOrNull(description)}};
    // `type` goes out as given; no value is checked or converted here.
    const HttpResponse reply = co_await client_->post(shiftPath(shiftId, "cash-transactions"), body);
    co_return envelopeData(reply.data, "Failed to add cash transaction");
}

QCoro::Task<Json> ShiftRemoteDataSource::getShiftSummary(std::int64_t shiftId) {
    const HttpResponse reply = co_await client_->get(shiftPath(shiftId, "summary"));
    co_return envelopeData(reply.data, "Failed to get shift summary");
}

}  // namespace kv
