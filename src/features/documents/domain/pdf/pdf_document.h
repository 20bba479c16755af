#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>

#include <functional>

#include "features/documents/domain/pdf/pdf_flow.h"
#include "features/documents/domain/pdf/pdf_page_format.h"

namespace kv::pdf {

// What the frame of every page shows, and what the file says about itself.
struct PdfFrame {
    QString title;   // the file's title, such as "Invoice INV-0042"
    QString author;  // the merchant's name, also when empty
    QString merchantName;
    QString merchantAddress;
    QString merchantPhone;
    QString heading;  // the document's label in the band, such as "INVOICE"
    QString badge;    // the status as printed in the badge
    QColor badgeColor;
    bool rightToLeft = false;
    QDateTime generatedAt;  // printed in the footer
};

// The band's second line: the address and the phone that are not empty, "  ·  " between them.
QString merchantContactLine(const QString& address, const QString& phone);

// Lays the body out over pages of `format` in the frame (the header band on top of every page, the
// footer with "Page x / y" at the bottom) and returns the bytes of the PDF file, with every font it
// uses embedded. Throws kv::Exception when the fonts cannot be loaded or the file cannot be written.
QByteArray renderPdf(const PdfPageFormat& format, const PdfFrame& frame,
                     const std::function<void(Flow&)>& body);

}  // namespace kv::pdf
