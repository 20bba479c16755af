/*
 * Sends a shift's opening, closing, cash movements and summary request to the server as
 * coroutines. Each call builds its path and, for a post, a JSON body, awaits the HttpClient, and
 * passes the reply's data through `ServerEnvelope::data` with the message for a refusal. Nothing
 * is kept between calls: the caller supplies the shift id each time.
 */
#include "features/selling/data/shift_remote_data_source.h"

#include <utility>

#include "core/i18n/app_translations.h"
#include "core/json/json_fields.h"
#include "core/network/http_client.h"
#include "core/network/server_envelope.h"

namespace kv {

namespace {

// Shift 7 with "close" gives "/api/v1/shifts/7/close". Opening does not come through here, as
// there is no id yet.
QString shiftPath(std::int64_t shiftId, const char* action) {
    return QStringLiteral("/api/v1/shifts/") + QString::number(shiftId) + QLatin1Char('/') +
           QLatin1String(action);
}

}  // namespace

// A refusal's words when the reply brings none are shown: they are read in the shop's language.
ShiftRemoteDataSource::ShiftRemoteDataSource(std::shared_ptr<HttpClient> client)
    : client_(std::move(client)) {}

QCoro::Task<Json> ShiftRemoteDataSource::openShift(std::int64_t userId, double openingAmount) {
    // The amount goes out as the double it came in as; no rounding or range check happens here.
    const Json body{{"user_id", userId}, {"opening_amount", openingAmount}};
    const HttpResponse reply = co_await client_->post(QStringLiteral("/api/v1/shifts/open"), body);
    //% "Failed to open shift"
    co_return ServerEnvelope::data(reply.data, kv::tr("shift_open_refused"));
}

// The notes are taken by value, so the coroutine owns its copy and does not depend on the caller's
// string while it is suspended.
QCoro::Task<Json> ShiftRemoteDataSource::closeShift(std::int64_t shiftId, double actualClosingAmount,
                                                    std::optional<QString> notes) {
    // The "notes" key is in the body even when there is no note.
    const Json body{{"actual_closing_amount", actualClosingAmount}, {"notes", json::textOrNull(notes)}};
    const HttpResponse reply = co_await client_->post(shiftPath(shiftId, "close"), body);
    //% "Failed to close shift"
    co_return ServerEnvelope::data(reply.data, kv::tr("shift_close_refused"));
}

QCoro::Task<Json> ShiftRemoteDataSource::addCashTransaction(std::int64_t shiftId, QString type, double amount,
                                                            std::optional<QString> description) {
    // The type is sent exactly as given and the amount with the sign it has, so both must already
    // be what the server expects. The QString is converted first because the JSON value is built
    // from a std::string.
    const Json body{
        {"type", type.toStdString()}, {"amount", amount}, {"description", json::textOrNull(description)}};
    const HttpResponse reply = co_await client_->post(shiftPath(shiftId, "cash-transactions"), body);
    //% "Failed to add cash transaction"
    co_return ServerEnvelope::data(reply.data, kv::tr("cash_transaction_refused"));
}

QCoro::Task<Json> ShiftRemoteDataSource::getShiftSummary(std::int64_t shiftId) {
    // A plain read without a body; its reply goes through the same envelope as the writes.
    const HttpResponse reply = co_await client_->get(shiftPath(shiftId, "summary"));
    //% "Failed to get shift summary"
    co_return ServerEnvelope::data(reply.data, kv::tr("shift_summary_refused"));
}

}  // namespace kv
