/*
 * Turns PDF bytes into facts, text and pixel counts by running poppler's programs on a temporary
 * copy. Each reading function creates a PdfFile, passes its path to run and parses the output.
 * Problems in a tool are recorded as test failures inside run, so callers get an empty string and
 * carry on without checking for errors. Nothing is cached: each call writes the file and starts
 * the tool again.
 */
#include "pdf_test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kv::test {
namespace {

// Waits up to 30 seconds. A timeout or a non-zero exit code adds a failure and returns an empty
// string, while mere error output adds a failure but still returns the text.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    // Poppler reports a damaged file (a broken cross-reference, a bad object) on its error output.
    const QByteArray errors = process.readAllStandardError();
    EXPECT_TRUE(errors.isEmpty()) << program.toStdString() << ": " << errors.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Owns the folder that holds the PDF and removes it on destruction, so the object must outlive
// each run that uses its path.
class PdfFile {
public:
    explicit PdfFile(const QByteArray& pdf) {
        // The folder is a member and exists before this body runs, so path() can be used. The
        // local QFile closes when the constructor ends, which flushes the bytes before a tool
        // opens the file.
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    QString path() const { return dir_.filePath(QStringLiteral("document.pdf")); }

private:
    QTemporaryDir dir_;
};

// pdftotext marks the direction of each run with embedding controls; a reader sees only the text.
QString readable(const QString& text) {
    // Compatibility normalization turns Arabic presentation forms, the shaped glyph variants, back
    // into the plain letters that tests search for.
    QString out = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression controls(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    out.remove(controls);
    return out;
}

}  // namespace

PdfFacts readPdf(const QByteArray& pdf) {
    const PdfFile file(pdf);
    PdfFacts facts;
    // Given a page range, pdfinfo prints a size line for each page, such as "Page 1 size:", which
    // the pattern below expects. 9999 is an upper limit, not the number of pages.
    const QString info =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("9999"), file.path()});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        // Splits at the first colon, so a title that contains a colon keeps the rest in its value.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString key = line.left(colon);
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("Title")) facts.title = value;
        if (key == QLatin1String("Author")) facts.author = value;
        if (key == QLatin1String("Pages")) facts.pages = value.toInt();
        static const QRegularExpression pageSize(QStringLiteral("^Page\\s+\\d+ size$"));
        if (pageSize.match(key).hasMatch()) facts.pageSizes << value.section(QStringLiteral(" pts"), 0, 0);
    }
    const QStringList fontLines = run(QStringLiteral("pdffonts"), {file.path()}).split(QLatin1Char('\n'));
    facts.allEmbedded = fontLines.size() > 2;
    for (qsizetype i = 2; i < fontLines.size(); ++i) {
        // The type may be one word or several ("TrueType", "CID TrueType"), so the embedding
        // column is counted from the end. A line of nine fields has it at index 4. Blank or short
        // lines are skipped.
        const QStringList fields = fontLines[i].simplified().split(QLatin1Char(' '));
        if (fields.size() < 6) continue;
        facts.fonts << fields[0];
        // name, type words, encoding, then emb sub uni object-id generation
        if (fields[fields.size() - 5] != QLatin1String("yes")) facts.allEmbedded = false;
    }
    return facts;
}

QString pdfText(const QByteArray& pdf) {
    const PdfFile file(pdf);
    return readable(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file.path(), QStringLiteral("-")}));
}

// Normalizes the text as pdfText does but leaves direction marks in, so a search in right-to-left
// text may meet them.
QString pdfPageText(const QByteArray& pdf, int page) {
    const PdfFile file(pdf);
    const QString n = QString::number(page);
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                             QStringLiteral("-l"), n, file.path(), QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

int colorPixels(const QByteArray& pdf, const QColor& color, int page) {
    const PdfFile file(pdf);
    const QString n = QString::number(page);
    // With -singlefile, pdftoppm adds just ".png" to this prefix and no page number. The image
    // lies in the temporary folder and goes away with it.
    const QString png = file.path() + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), n,
         QStringLiteral("-l"), n, QStringLiteral("-singlefile"), file.path(), png});
    const QImage image(png + QStringLiteral(".png"));
    EXPECT_FALSE(image.isNull());
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds up the differences of the three channels: 10 in each makes 30 and still counts,
            // 11 in one of them does not. Blended edge pixels further from the colour are left
            // out.
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <=
                30) {
                ++count;
            }
        }
    }
    return count;
}

void keepSample(const QByteArray& pdf, const QString& name) {
    const QString folder = qEnvironmentVariable("KV_PDF_SAMPLES");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(pdf);
    // Closed before pdftoppm runs so that it reads the complete file.
    file.close();
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), path,
                                     QDir(folder).filePath(name)});
}

// Searches the whole text without anchors, so a pattern may span rows with \n, and \s+ can cross a
// line break too.
bool hasLine(const QString& text, const QString& pattern) {
    return QRegularExpression(pattern).match(text).hasMatch();
}

}  // namespace kv::test
