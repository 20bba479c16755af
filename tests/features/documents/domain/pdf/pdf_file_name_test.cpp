/*
 * Checks how a document's kind and number become a file name, and how that name is saved without
 * touching files already in the folder. pdfFileName makes the name and savePdfFile writes the
 * bytes, returning the path it really used, which may differ from the name asked for. The tests
 * save into temporary folders and read the files back, so both the names and the contents are
 * compared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/errors/exceptions.h"
#include "features/documents/domain/pdf/pdf_file_name.h"
#include "test_env.h"

// Downloaded documents are named by kind and number and never replace a file already there.

namespace kv::pdf {
namespace {

// A file that cannot be opened reads as empty, which fails the comparisons below because their
// expected contents are not empty.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PdfFileName, NamedByKindAndNumber) {
    // Each unsuitable character becomes one underscore: the six characters of "../../" give six,
    // after the one that follows the kind. Arabic letters and digits are kept. An empty number
    // drops the separator too, giving po.pdf and not po_.pdf.
    const struct {
        PdfKind kind;
        QString number;
        QString expected;
    } cases[] = {
        {PdfKind::Invoice, "INV-2026-0042", "invoice_INV-2026-0042.pdf"},
        {PdfKind::Quote, "Q-7", "quote_Q-7.pdf"},
        {PdfKind::PurchaseOrder, "PO-2026-0009", "po_PO-2026-0009.pdf"},
        {PdfKind::ShiftReport, "12", "shift_report_12.pdf"},
        // A number can never name another folder or hide the extension.
        {PdfKind::Invoice, "../../etc/passwd", "invoice_______etc_passwd.pdf"},
        {PdfKind::Quote, "Q 7/B\\C", "quote_Q_7_B_C.pdf"},
        {PdfKind::Invoice, QString::fromUtf8("ف-١٢"), QString::fromUtf8("invoice_ف-١٢.pdf")},
        {PdfKind::PurchaseOrder, "", "po.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pdfFileName(c.kind, c.number), c.expected) << c.number.toStdString();
}

// The same name is saved three times with different contents. The counter starts at 2, and reading
// all three files back shows that the earlier ones were left as they were.
TEST(PdfFileName, SavingNeverReplacesAnExistingFile) {
    QTemporaryDir dir;
    const QString first = savePdfFile(dir.path(), "invoice_INV-1.pdf", "first");
    const QString second = savePdfFile(dir.path(), "invoice_INV-1.pdf", "second");
    const QString third = savePdfFile(dir.path(), "invoice_INV-1.pdf", "third");

    EXPECT_EQ(first, QDir(dir.path()).filePath("invoice_INV-1.pdf"));
    EXPECT_EQ(second, QDir(dir.path()).filePath("invoice_INV-1 (2).pdf"));
    EXPECT_EQ(third, QDir(dir.path()).filePath("invoice_INV-1 (3).pdf"));
    EXPECT_EQ(read(first), "first");
    EXPECT_EQ(read(second), "second");
    EXPECT_EQ(read(third), "third");
}

// A document number too long for a file name (300 characters, or 140 Arabic letters of two bytes
// each) still downloads: the name is cut to the file system's 255 bytes at a whole character, keeps
// its extension, and a second download of it gets a name of its own.
TEST(PdfFileName, ALongNumberIsCutToFitTheFileSystem) {
    // Cycles through 20 code points from U+0628, each two bytes in UTF-8, so 140 letters take 280
    // bytes.
    QString arabic;
    for (int i = 0; i < 140; ++i) arabic += QChar(0x0628 + i % 20);
    // The prefix "invoice_" and ".pdf" take 12 of the 255 bytes, leaving 243 for the number. That
    // is odd, so a cut at the byte limit would split a two-byte letter: 121 letters fill 242 bytes
    // and the name ends at 254. The third number, 126 letters and an "A", mixes both widths and
    // needs 253 bytes.
    for (const QString& number :
         {QString(300, QLatin1Char('7')), arabic, QString(126, QChar(0x0628)) + "A"}) {
        SCOPED_TRACE(number.size());
        QTemporaryDir dir;
        const QString name = pdfFileName(PdfKind::Invoice, number);
        const QString first = savePdfFile(dir.path(), name, "first");
        const QString second = savePdfFile(dir.path(), name, "second");

        for (const QString& path : {first, second}) {
            const QString saved = QFileInfo(path).fileName();
            const QByteArray bytes = QFile::encodeName(saved);
            EXPECT_LE(bytes.size(), 255);
            // A sequence cut in half decodes to the replacement character, which encodes to other
            // bytes, so the round trip would not match. The next check covers a replacement
            // character already stored in the name.
            EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "whole characters only";
            EXPECT_FALSE(saved.contains(QChar::ReplacementCharacter));
            EXPECT_TRUE(saved.startsWith("invoice_")) << saved.toStdString();
            EXPECT_TRUE(saved.endsWith(".pdf")) << saved.toStdString();
        }
        EXPECT_NE(first, second);
        // The counter needs four more bytes, so the number has to be cut further to make room for
        // it before the extension.
        EXPECT_TRUE(QFileInfo(second).fileName().endsWith(" (2).pdf"));
        EXPECT_EQ(read(first), "first");
        EXPECT_EQ(read(second), "second");
        // The lower bound catches a cut that throws away more than needed; 254 bytes for the
        // two-byte letters passes.
        EXPECT_GT(QFile::encodeName(QFileInfo(first).fileName()).size(), 240) << "no shorter than it must be";
    }
    // A name that fits is kept whole.
    QTemporaryDir dir;
    EXPECT_EQ(QFileInfo(savePdfFile(dir.path(), "invoice_INV-1.pdf", "x")).fileName(), "invoice_INV-1.pdf");
}

TEST(PdfFileName, AFolderThatCannotTakeTheFileFailsWithItsReason) {
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath("gone");
    try {
        savePdfFile(missing, "quote_Q-7.pdf", "x");
        FAIL() << "saved into a missing folder";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
    // Permission bits do not hold back root, so a probe file shows whether the folder really
    // refuses writes before a failure is expected.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool writable = QFile(QDir(dir.path()).filePath("probe")).open(QIODevice::WriteOnly);
    if (!writable) {
        EXPECT_THROW(savePdfFile(dir.path(), "quote_Q-7.pdf", "x"), Exception);
    }
    // Write permission comes back before the skip, which leaves the function, so that
    // QTemporaryDir can remove the folder and its contents.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable) GTEST_SKIP() << "a read-only folder is writable for this user (root)";
}

TEST(PdfFileName, DownloadsGoToTheDownloadsFolder) {
    // Has to exist before the folder is asked for, as the expected path is built from it.
    test::TempHome home;
    EXPECT_EQ(pdfDownloadFolder(), QDir(home.path()).filePath("Downloads"));
}

}  // namespace
}  // namespace kv::pdf
