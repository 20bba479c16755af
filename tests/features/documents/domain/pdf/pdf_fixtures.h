#pragma once

// Documents for the PDF tests, beside the samples of the text layout tests.

#include <QString>

#include "features/documents/domain/text/document_fixtures.h"

namespace kv::test {

inline const QString kShopName = QStringLiteral("Atlas Grocery");
inline const QString kShopAddress = QStringLiteral("12 Rue de Fès, Rabat");
inline const QString kShopPhone = QStringLiteral("+212 5 37 00 00 00");
// The time every test build prints in its footer.
inline QDateTime printedAt() {
    return at(2026, 4, 2, 10, 30);
}

// An invoice of `count` one-line items of 10.00 DH each at 20 % tax.
inline Invoice longInvoice(int count) {
    Invoice invoice = sampleInvoice();
    invoice.items.clear();
    for (int i = 1; i <= count; ++i) {
        invoice.items.push_back(invoiceLine(QStringLiteral("Article %1").arg(i), 1, 10, "amount", 0, 20));
    }
    invoice.subtotal = Money::fromDouble(10.0 * count);
    invoice.taxAmount = Money::fromDouble(2.0 * count);
    invoice.discountAmount = Money::fromDouble(0);
    invoice.total = Money::fromDouble(12.0 * count);
    invoice.amountPaid = Money::fromDouble(0);
    invoice.balanceDue = invoice.total;
    invoice.payments.clear();
    return invoice;
}

}  // namespace kv::test
