#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "features/device/hardware/receipt_format.h"
#include "features/documents/domain/pdf/pdf_page_format.h"
#include "features/records/order.h"
#include "features/records/shift.h"

namespace kv {

// A cash movement of a shift as the report lists it (a row of the local cash movements).
struct ShiftCashMovement {
    QString type;  // "sale", "refund", "drop", "payout", …
    double amount = 0;
    std::optional<QString> description;
    QDateTime createdAt;
};

// The report of one register shift as A4 or A5 PDF pages: who worked and when, the cash position
// in four cards, the takings by payment method, the cash drawer, the cheques, the notes, and, when
// `includeDetails` is set, the cash movements and the orders of the shift. Reads the summary
// attached to the shift (without one it shows the opening and counted cash alone). `orderItems[i]`
// holds the lines of `orders[i]` and may be shorter than `orders`. `now` (the current time when not
// given) is printed in the footer and ends the duration of a shift still open. A failure throws
// kv::Exception with its reason.
class ShiftReportPdfBuilder {
public:
    ShiftReportPdfBuilder(Shift shift, QString merchantName, QString merchantAddress, QString merchantPhone,
                          bool includeDetails, std::vector<Order> orders,
                          std::vector<std::vector<OrderItem>> orderItems,
                          std::vector<ShiftCashMovement> cashTransactions, QString languageCode,
                          QDateTime now = {});

    QByteArray buildA4() const { return build(pdf::kA4); }
    QByteArray buildA5() const { return build(pdf::kA5); }
    // A5 for a5, A4 for any other format.
    QByteArray build(ReceiptFormat format) const;
    QByteArray build(const pdf::PdfPageFormat& format) const;

    // "shift_report_" and the shift's number (its local id, else its server id, else the time it
    // opened).
    QString fileName() const;

private:
    Shift shift_;
    QString merchantName_;
    QString merchantAddress_;
    QString merchantPhone_;
    bool includeDetails_;
    std::vector<Order> orders_;
    std::vector<std::vector<OrderItem>> orderItems_;
    std::vector<ShiftCashMovement> cashTransactions_;
    QString languageCode_;
    QDateTime now_;
};

}  // namespace kv
