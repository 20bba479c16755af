#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "features/device/hardware/receipt_format.h"
#include "features/records/order.h"

namespace kv {

// The merchant's details, the output format and the receipt options, as the terminal stores them
// (see ReceiptSettingsStorage). Every printing caller loads them afresh just before it builds a
// document. The defaults below are those of a store that holds nothing yet.
struct ReceiptSettings {
    QString merchantName = QStringLiteral("Kortiva Shop");
    QString merchantAddress = QStringLiteral("123 Main St, Casablanca");
    QString merchantPhone = QStringLiteral("+212 600 000 000");
    QString merchantEmail;
    QString merchantWebsite;
    QString merchantTaxId;
    ReceiptFormat format = ReceiptFormat::mm80;
    std::optional<QString> logoPath;  // an image file on the terminal; never empty after a load
    bool showLogo = true;
    bool taxEnabled = true;
    double taxRate = 20;  // percent
    QString taxLabel = QStringLiteral("TVA");
    bool showTaxBreakdown = true;
    bool showOrderNumber = true;
    bool showDateTime = true;
    bool showBarcode = false;
    QString footerNote = QStringLiteral("Thank You!");

    // The footer note a store without one gives.
    static QString defaultFooterNote() { return QStringLiteral("Thank You!"); }

    // The logo a receipt prints: the logo path while the logo is switched on, else none.
    std::optional<QString> printedLogoPath() const { return showLogo ? logoPath : std::nullopt; }

    bool operator==(const ReceiptSettings&) const = default;
};

// The fixed sample sale of the settings' preview and test print: no local id, uuid "preview",
// reference "PREVIEW-001", Bread 14.00, Eggs 15.00 and Chips 24.00 (one of each, tax 2.80, 3.00 and
// 4.80 a unit), subtotal 45.33, tax 7.67, total 53, paid in cash, created at `now`.
Order buildPreviewOrder(const QDateTime& now = QDateTime::currentDateTime());

}  // namespace kv
