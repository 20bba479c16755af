#include "features/records/shift.h"

#include <tuple>

#include "core/util/record_support.h"

namespace kv {

namespace {

// The fields that decide equality and the hash, in one place so the two cannot drift apart.
auto counted(const ShiftSummary& s) {
    return std::tie(s.cashier, s.openedAt, s.closedAt, s.durationMinutes, s.openingAmount, s.expectedCash,
                    s.totalSales, s.orderCount, s.cashSales, s.cashRefunds, s.cashDrops, s.cashPayouts,
                    s.transactionCount);
}

auto counted(const Shift& s) {
    return std::tie(s.id, s.remoteId, s.branchId, s.userId, s.terminalLicenseId, s.status, s.openedAt,
                    s.closedAt, s.openingAmount, s.expectedClosingAmount, s.actualClosingAmount, s.difference,
                    s.notes, s.cashierName);
}

template <class Tuple>
std::size_t hashTuple(std::size_t seed, const Tuple& t) noexcept {
    return std::apply([seed](const auto&... f) { return record::hashFields(seed, f...); }, t);
}

}  // namespace

QString PaymentMethodSummary::toString() const {
    return record::TextForm("PaymentMethodSummary").field("count", count).field("total", total).done();
}

bool ShiftSummary::operator==(const ShiftSummary& other) const {
    return counted(*this) == counted(other);
}

QString ShiftSummary::toString() const {
    return record::TextForm("ShiftSummary")
        .field("cashier", cashier)
        .field("openedAt", openedAt)
        .field("closedAt", closedAt)
        .field("durationMinutes", durationMinutes)
        .field("openingAmount", openingAmount)
        .field("expectedCash", expectedCash)
        .field("totalSales", totalSales)
        .field("orderCount", orderCount)
        .field("cashSales", cashSales)
        .field("cashRefunds", cashRefunds)
        .field("cashDrops", cashDrops)
        .field("cashPayouts", cashPayouts)
        .field("ordersByPaymentMethod", ordersByPaymentMethod)
        .field("transactionCount", transactionCount)
        .done();
}

Shift Shift::copyWith(ShiftSummary newSummary) const {
    Shift copy = *this;
    copy.summary = std::move(newSummary);
    return copy;
}

bool Shift::operator==(const Shift& other) const {
    return counted(*this) == counted(other);
}

QString Shift::toString() const {
    return record::TextForm("Shift")
        .field("id", id)
        .field("remoteId", remoteId)
        .field("branchId", branchId)
        .field("userId", userId)
        .field("terminalLicenseId", terminalLicenseId)
        .field("status", status)
        .field("openedAt", openedAt)
        .field("closedAt", closedAt)
        .field("openingAmount", openingAmount)
        .field("expectedClosingAmount", expectedClosingAmount)
        .field("actualClosingAmount", actualClosingAmount)
        .field("difference", difference)
        .field("notes", notes)
        .field("cashierName", cashierName)
        .field("summary", summary)
        .done();
}

std::size_t qHash(const PaymentMethodSummary& s, std::size_t seed) noexcept {
    return record::hashFields(seed, s.count, s.total);
}

std::size_t qHash(const ShiftSummary& s, std::size_t seed) noexcept {
    return hashTuple(seed, counted(s));
}

std::size_t qHash(const Shift& s, std::size_t seed) noexcept {
    return hashTuple(seed, counted(s));
}

}  // namespace kv
