/*
 * Declares two tables by writing each one's columns once, as a macro list that takes another macro
 * X and applies it to every column. The same list is expanded for the row record, for the change
 * record and for the table description, so a column added or altered in the list reaches all three
 * together. Each entry gives the field name, the SQL name, the type, whether null is allowed, the
 * default and any constraint. Cash transactions point to their shift through shift_id, so a
 * shift's id must be known before its transactions can be recorded.
 */
#pragma once

// Register shifts and the cash moved in and out of the drawer during each.

#include "core/database/record.h"

namespace kv::db {

// clang-format off
#define KV_DB_SHIFTS_COLUMNS(X)                                                                 \
    X(id,                    "id",                      Integer,  NotNull, none(),       primaryKeyAutoincrement()) \
    X(remoteId,              "remote_id",               Integer,  Null,    none(),       none())  \
    X(branchId,              "branch_id",               Integer,  NotNull, none(),       none())  \
    X(userId,                "user_id",                 Integer,  NotNull, none(),       none())  \
    X(terminalLicenseId,     "terminal_license_id",     Integer,  Null,    none(),       none())  \
    X(status,                "status",                  Text,     NotNull, text("open"), none())  \
    X(openedAt,              "opened_at",               DateTime, NotNull, none(),       none())  \
    X(closedAt,              "closed_at",               DateTime, Null,    none(),       none())  \
    X(openingAmount,         "opening_amount",          Real,     NotNull, real(0.0),    none())  \
    X(expectedClosingAmount, "expected_closing_amount", Real,     Null,    none(),       none())  \
    X(actualClosingAmount,   "actual_closing_amount",   Real,     Null,    none(),       none())  \
    X(difference,            "difference",              Real,     Null,    none(),       none())  \
    X(notes,                 "notes",                   Text,     Null,    none(),       none())  \
    X(cashierName,           "cashier_name",            Text,     Null,    none(),       none())  \
    X(syncStatus,            "sync_status",             Integer,  NotNull, integer(0),   none())

// Only shift_id carries a reference to another table; user_id and reference_id are plain integers
// that the schema ties to nothing. The creation time and sync status have defaults, so an insert
// may leave them out.
#define KV_DB_CASH_TRANSACTIONS_COLUMNS(X)                                                      \
    X(id,            "id",             Integer,  NotNull, none(),        primaryKeyAutoincrement()) \
    X(shiftId,       "shift_id",       Integer,  NotNull, none(),        references("shifts", "id")) \
    X(userId,        "user_id",        Integer,  NotNull, none(),        none())                  \
    X(type,          "type",           Text,     NotNull, none(),        none())                  \
    X(amount,        "amount",         Real,     NotNull, none(),        none())                  \
    X(description,   "description",    Text,     Null,    none(),        none())                  \
    X(referenceId,   "reference_id",   Integer,  Null,    none(),        none())                  \
    X(referenceType, "reference_type", Text,     Null,    none(),        none())                  \
    X(createdAt,     "created_at",     DateTime, NotNull, currentTime(), none())                  \
    X(syncStatus,    "sync_status",    Integer,  NotNull, integer(0),    none())
// clang-format on

struct Shifts;
// Declared ahead because the records name their table type as a template argument, while the
// table's description in turn names both records.
struct CashTransactions;

struct ShiftEntity : RowRecord<ShiftEntity, Shifts> {
    KV_DB_SHIFTS_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const ShiftEntity&) const = default;
};

// The arguments of insert are the columns that are not null and have neither a default nor an
// automatic key. A new column of that kind has to be added to insert as well, here and in its
// definition, or callers can omit it unnoticed.
struct ShiftsCompanion : ChangeRecord<ShiftsCompanion, Shifts> {
    KV_DB_SHIFTS_COLUMNS(KV_DB_CHANGE_FIELD)
    static ShiftsCompanion insert(std::int64_t branchId, std::int64_t userId, QDateTime openedAt);
    bool operator==(const ShiftsCompanion&) const = default;
};

struct Shifts {
    // The name "shifts" is repeated as text in the reference of the cash transactions' shift_id,
    // so the two must change together.
    KV_DB_DESCRIPTION("shifts", ShiftEntity, ShiftsCompanion, KV_DB_SHIFTS_COLUMNS)
};

struct CashTransactionEntity : RowRecord<CashTransactionEntity, CashTransactions> {
    KV_DB_CASH_TRANSACTIONS_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const CashTransactionEntity&) const = default;
};

// Type and amount have no default, so insert asks for both along with the shift and the user;
// description and the reference pair may stay null.
struct CashTransactionsCompanion : ChangeRecord<CashTransactionsCompanion, CashTransactions> {
    KV_DB_CASH_TRANSACTIONS_COLUMNS(KV_DB_CHANGE_FIELD)
    static CashTransactionsCompanion insert(std::int64_t shiftId, std::int64_t userId, std::string type,
                                            double amount);
    // Equality goes field by field, with no tolerance for amounts: 0.1 + 0.2 and 0.3 differ as
    // doubles.
    bool operator==(const CashTransactionsCompanion&) const = default;
};

struct CashTransactions {
    KV_DB_DESCRIPTION("cash_transactions", CashTransactionEntity, CashTransactionsCompanion,
                      KV_DB_CASH_TRANSACTIONS_COLUMNS)
};

}  // namespace kv::db
