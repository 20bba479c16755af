#include "features/sales/domain/entities/invoice.h"

namespace kv {

bool Invoice::canDelete() const {
    return status != QLatin1String(kPaid) && status != QLatin1String(kPartial);
}

bool Invoice::isOverdue() const {
    return isOverdueAt(QDateTime::currentDateTime());
}

bool Invoice::isOverdueAt(const QDateTime& now) const {
    // Payable through the whole due day: only the calendar dates are compared.
    return status == QLatin1String(kUnpaid) && now.toLocalTime().date() > dueDate.date();
}

}  // namespace kv
