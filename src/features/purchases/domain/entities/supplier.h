#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "features/purchases/domain/entities/purchasing_record.h"

namespace kv {

// A supplier as the back office keeps it. The terminal reads only `id` and `name` (to choose the
// supplier of an order); the rest is carried and counts for equality.
struct Supplier {
    QString id;
    QString name;
    std::optional<QString> code;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> address;
    std::optional<QString> taxNumber;
    std::optional<QString> contactPerson;
    double balance = 0;
    double creditLimit = 0;
    int paymentTermDays = 0;
    QString status = QStringLiteral("active");
    std::optional<QString> notes;
    QDateTime createdAt;
    QDateTime updatedAt;

    KV_PURCHASING_RECORD(Supplier, id, name, code, email, phone, address, taxNumber, contactPerson, balance,
                         creditLimit, paymentTermDays, status, notes, createdAt, updatedAt)
};

}  // namespace kv
