/*
 * Keeps one shift in memory in place of the real store, steered by a test through public fields. A
 * call first writes its arguments as a line of text to calls. Opening, closing, cash, summary and
 * server summary calls then wait at their gate, and whatever error or result is set is read after
 * that. A test can therefore see that a call has started, change its outcome while it is held, and
 * then let it go on. Opening and closing share active, so a later check or summary sees the shift
 * they left behind.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "features/selling/domain/shift_repository.h"
#include "gate.h"

namespace kv::test {

// A shift store that records every call, in order, and fails or waits as the test says. For the
// machine's states and the screens; the store itself is tested against the database and the fake
// back office.
class ScriptedShiftRepository final : public ShiftRepository {
public:
    std::optional<Shift> active;                // what a check finds (kept up to date by open and close)
    std::optional<ShiftSummary> summary;        // what a summary request gives (the terminal's own)
    std::optional<ShiftSummary> serverSummary;  // what the back office answers, when it does
    std::optional<ShiftSummary> closedSummary;  // the summary a closed shift comes back with
    // A null pointer lets the call succeed. A set error is not cleared by being thrown, so each
    // further call of that kind fails until the test resets it.
    std::exception_ptr checkError, openError, closeError, cashError, summaryError, syncError;
    Gate openGate, closeGate, cashGate, summaryGate, serverGate;
    std::vector<std::string> calls;
    // Taken by an open that succeeds; one that fails uses up no id.
    std::int64_t nextId = 1;

    // The branch and opening time are fixed, so a branch passed to openShift shows in calls but
    // not in the record.
    static Shift openShiftRecord(std::int64_t id, std::int64_t userId, double opening) {
        Shift s;
        s.id = id;
        s.userId = userId;
        s.branchId = 1;
        s.status = QStringLiteral("open");
        s.openedAt = QDateTime(QDate(2024, 5, 2), QTime(8, 0));
        s.openingAmount = opening;
        s.cashierName = QStringLiteral("Fatima");
        return s;
    }

    std::optional<Shift> getActiveShift(std::int64_t userId, std::int64_t branchId) override {
        calls.push_back("check " + std::to_string(userId) + " " + std::to_string(branchId));
        // No gate and no coroutine here: the error is thrown straight at the caller, after the
        // call was recorded.
        if (checkError) std::rethrow_exception(checkError);
        return active;
    }

    QCoro::Task<Shift> openShift(std::int64_t branchId, std::int64_t userId, double openingAmount,
                                 std::optional<std::int64_t> terminalLicenseId,
                                 std::optional<QString> cashierName) override {
        // Branch comes before user, the reverse of the check line. Branch 1, user 3, 100 in the
        // drawer, terminal 9 and Sara give "open 1 3 100.00 9 Sara"; a missing terminal or name is
        // written as "none".
        calls.push_back("open " + std::to_string(branchId) + " " + std::to_string(userId) + " " +
                        QString::number(openingAmount, 'f', 2).toStdString() + " " +
                        (terminalLicenseId ? std::to_string(*terminalLicenseId) : std::string("none")) + " " +
                        cashierName.value_or(QStringLiteral("none")).toStdString());
        co_await openGate.wait();
        if (openError) std::rethrow_exception(openError);
        Shift opened = openShiftRecord(nextId++, userId, openingAmount);
        // Replaces the sample name, with nothing if no name was passed.
        opened.cashierName = cashierName;
        // Set after the error check, so a failed open leaves active as it was.
        active = opened;
        co_return opened;
    }

    QCoro::Task<Shift> closeShift(std::int64_t shiftId, double actualClosingAmount,
                                  std::optional<QString> notes) override {
        calls.push_back("close " + std::to_string(shiftId) + " " +
                        QString::number(actualClosingAmount, 'f', 2).toStdString() + " " +
                        notes.value_or(QStringLiteral("none")).toStdString());
        co_await closeGate.wait();
        if (closeError) std::rethrow_exception(closeError);
        // The id is not compared with the active shift's. With none active the close still
        // succeeds, on a record with user 0 and opening amount 0.
        Shift closed = active.value_or(openShiftRecord(shiftId, 0, 0));
        closed.status = QStringLiteral("closed");
        closed.actualClosingAmount = actualClosingAmount;
        closed.notes = notes;
        closed.summary = closedSummary;
        active.reset();
        co_return closed;
    }

    QCoro::Task<> addCashTransaction(std::int64_t shiftId, QString type, double amount,
                                     std::optional<QString> description) override {
        calls.push_back("cash " + std::to_string(shiftId) + " " + type.toStdString() + " " +
                        QString::number(amount, 'f', 2).toStdString() + " " +
                        description.value_or(QStringLiteral("none")).toStdString());
        co_await cashGate.wait();
        if (cashError) std::rethrow_exception(cashError);
    }

    QCoro::Task<Shift> getShiftSummary(std::int64_t shiftId) override {
        calls.push_back("summary " + std::to_string(shiftId));
        co_await summaryGate.wait();
        if (summaryError) std::rethrow_exception(summaryError);
        Shift shift = active.value_or(openShiftRecord(shiftId, 0, 0));
        // Set on a copy, so active itself never gains the summary.
        shift.summary = summary;
        co_return shift;
    }

    QCoro::Task<std::optional<ShiftSummary>> getServerSummary(std::int64_t shiftId) override {
        calls.push_back("server summary " + std::to_string(shiftId));
        co_await serverGate.wait();
        co_return serverSummary;
    }

    QCoro::Task<> syncShifts() override {
        calls.push_back("sync");
        // Inside a coroutine the throw is kept in the task and reaches whoever awaits it, not the
        // line that calls syncShifts.
        if (syncError) std::rethrow_exception(syncError);
        co_return;
    }
};

// The figures are fixed and not worked out from each other: makeSummary(320, 50) reports 50 of
// drops and still expects 320.
inline ShiftSummary makeSummary(double expectedCash, double drops = 0) {
    ShiftSummary s;
    s.durationMinutes = 125;
    s.openingAmount = 200;
    s.expectedCash = expectedCash;
    s.totalSales = 340.5;
    s.orderCount = 7;
    s.cashSales = 120;
    s.cashDrops = drops;
    s.transactionCount = 9;
    return s;
}

}  // namespace kv::test
