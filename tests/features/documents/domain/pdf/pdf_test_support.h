#pragma once

// Reading the PDFs the builders make with the poppler tools, as a reader of the file would.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

namespace kv::test {

struct PdfFacts {
    QString title;
    QString author;
    int pages = 0;
    QStringList pageSizes;  // "595.28 x 841.89" per page
    QStringList fonts;      // "NotoSans-Regular" ... of the fonts listed by pdffonts
    bool allEmbedded = false;
};

PdfFacts readPdf(const QByteArray& pdf);
// The text of the file as a reader gets it (pdftotext -layout): Arabic presentation forms folded back
// to their letters, direction marks left out.
QString pdfText(const QByteArray& pdf);
// The text of one page (from 1).
QString pdfPageText(const QByteArray& pdf, int page);

// How many pixels of a page (from 1), rendered at 100 dpi, are close to `color`: comparing two
// documents that differ in one figure shows which colour that figure took.
int colorPixels(const QByteArray& pdf, const QColor& color, int page = 1);

// Saves the PDF (and its pages as PNG at 60 dpi) under $KV_PDF_SAMPLES when that is set, for review.
void keepSample(const QByteArray& pdf, const QString& name);

// Whether some line of `text` matches the regular expression `pattern`.
bool hasLine(const QString& text, const QString& pattern);

}  // namespace kv::test
