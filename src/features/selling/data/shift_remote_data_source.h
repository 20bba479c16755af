#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/json/json.h"

namespace kv {

class HttpClient;

// The back office's shift endpoints. Each call gives the `data` of the server's envelope; a reply
// whose `success` is not true or that has no `data` throws kv::Exception with the reply's `message`
// (or a fixed text of the operation), and transport failures and error statuses throw the HTTP
// client's HttpException. `shiftId` is always the server's id of the shift.
class ShiftRemoteDataSource {
public:
    explicit ShiftRemoteDataSource(std::shared_ptr<HttpClient> client);

    QCoro::Task<Json> openShift(std::int64_t userId, double openingAmount);
    QCoro::Task<Json> closeShift(std::int64_t shiftId, double actualClosingAmount,
                                 std::optional<QString> notes);
    QCoro::Task<Json> addCashTransaction(std::int64_t shiftId, QString type, double amount,
                                         std::optional<QString> description);
    QCoro::Task<Json> getShiftSummary(std::int64_t shiftId);

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace kv
