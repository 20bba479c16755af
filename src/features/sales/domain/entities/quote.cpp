#include "features/sales/domain/entities/quote.h"

namespace kv {

bool Quote::canEdit() const {
    return status != QLatin1String(kConverted);
}

bool Quote::canConvert() const {
    return status == QLatin1String(kAccepted) || status == QLatin1String(kSent);
}

bool Quote::isExpired() const {
    return isExpiredAt(QDateTime::currentDateTime());
}

bool Quote::isExpiredAt(const QDateTime& now) const {
    // The last valid day is valid to its end: only the calendar dates are compared.
    return now.toLocalTime().date() > validUntil.date();
}

}  // namespace kv
