#pragma once

#include <QByteArray>
#include <QString>

namespace kv::pdf {

// The kinds of PDF documents, each saved under its own name.
enum class PdfKind { Invoice, Quote, PurchaseOrder, ShiftReport };

// "invoice_", "quote_", "po_" or "shift_report_", then the document's number, then ".pdf". Only
// letters, digits, "-" and "_" of the number are kept (anything else becomes "_"), so a number can
// never name another folder; an empty number gives the kind alone ("invoice.pdf").
QString pdfFileName(PdfKind kind, const QString& number);

// The folder downloaded documents go to: the user's Downloads folder, else Documents.
QString pdfDownloadFolder();

// Writes the PDF into `folder` under `fileName`, or, when a file of that name is there already,
// under the first free name of "name (2).pdf", "name (3).pdf", …: an existing file is never
// replaced. A name longer than the file system takes (255 bytes of UTF-8) is cut short before its
// " (n)" and extension, at a whole character. Returns the path written. Throws kv::Exception with the reason when the file cannot be
// written (nothing is left behind then).
QString savePdfFile(const QString& folder, const QString& fileName, const QByteArray& pdf);

}  // namespace kv::pdf
