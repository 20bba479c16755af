/*
 * Appends rewritten copies of a few objects to a finished PDF, and builds the XMP packet that
 * describes a document. updatePdfFile reads the last cross-reference table, uses its offsets to
 * cut out the information and page dictionaries, edits the copies, then appends them with a table
 * and trailer that link back to the old ones. The lookups finish before any output is built and an
 * unexpected layout ends in fail, so the caller gets a whole file or an exception. xmpMetadata
 * does not depend on that path.
 */
#include "features/documents/domain/pdf/pdf_file_update.h"

#include <QMap>
#include <QRegularExpression>

#include "core/errors/exceptions.h"

namespace kv::pdf {
namespace {

[[noreturn]] void fail(const QString& what) {
    throw Exception(QStringLiteral("The PDF file could not be finished: ") + what);
}

// A text string of the file: UTF-16 (big endian) with its byte order mark, in hexadecimal, so any
// name (Arabic included) is kept exactly and nothing needs escaping.
QByteArray pdfText(const QString& text) {
    // Each UTF-16 unit is padded to four digits because readers take them in fixed groups: "Aé"
    // gives FEFF004100E9 between the brackets. A character beyond 16 bits arrives as two units and
    // fills eight digits.
    QByteArray out = "<FEFF";
    for (const QChar ch : text) out += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0').toUpper();
    out += '>';
    return out;
}

// `offset` is where the table itself starts, later written as /Prev; `trailer` is the raw text
// between "trailer" and "startxref".
struct CrossReference {
    QMap<int, qsizetype> offsets;  // object number -> offset of "N G obj"
    QByteArray trailer;
    qsizetype offset = 0;
};

// Only the last table is read and /Prev is not followed. updatePdfFile therefore works once per
// file: after it, the newest table lists the replaced objects but not the catalog, and a second
// call fails.
CrossReference readCrossReference(const QByteArray& pdf) {
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0) fail(QStringLiteral("no startxref"));
    static const QRegularExpression number(QStringLiteral("^startxref\\s+(\\d+)"));
    const QRegularExpressionMatch at = number.match(QString::fromLatin1(pdf.mid(start, 40)));
    if (!at.hasMatch()) fail(QStringLiteral("unreadable startxref"));
    CrossReference xref;
    xref.offset = at.captured(1).toLongLong();
    if (xref.offset <= 0 || xref.offset >= pdf.size() || !pdf.mid(xref.offset).startsWith("xref")) {
        fail(QStringLiteral("no cross-reference table"));
    }
    const qsizetype trailerAt = pdf.indexOf("trailer", xref.offset);
    if (trailerAt < 0) fail(QStringLiteral("no trailer"));
    const QList<QByteArray> lines = pdf.mid(xref.offset + 4, trailerAt - xref.offset - 4).split('\n');
    // `next` is the object number of the coming entry, `left` the entries still due in the
    // section. After a header "4 2" the next two lines belong to objects 4 and 5, then another
    // header is expected.
    int next = -1;
    int left = 0;
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        const QList<QByteArray> fields = line.split(' ');
        if (left == 0) {
            if (fields.size() != 2) fail(QStringLiteral("bad cross-reference section"));
            next = fields[0].toInt();
            left = fields[1].toInt();
            continue;
        }
        if (fields.size() != 3) fail(QStringLiteral("bad cross-reference entry"));
        // Free entries ("f") get no offset but still count below, or the later numbers of the
        // section would shift.
        if (fields[2] == "n") xref.offsets.insert(next, fields[0].toLongLong());
        ++next;
        --left;
    }
    xref.trailer = pdf.mid(trailerAt + 7, start - trailerAt - 7);
    return xref;
}

// Gives the object number of the first "/Key N G R" and drops the generation; a value that is not
// a reference fails.
int reference(const QByteArray& dictionary, const char* key) {
    const QRegularExpression pattern(QStringLiteral("/%1\\s+(\\d+)\\s+\\d+\\s+R").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(dictionary));
    if (!m.hasMatch()) fail(QStringLiteral("no /%1").arg(QLatin1String(key)));
    return m.captured(1).toInt();
}

// The dictionary of object `n`: what stands between "N G obj" and the end of its outermost "<< >>".
QByteArray objectDictionary(const QByteArray& pdf, const CrossReference& xref, int n) {
    const auto it = xref.offsets.find(n);
    if (it == xref.offsets.end()) fail(QStringLiteral("object %1 is missing").arg(n));
    const qsizetype open = pdf.indexOf("<<", it.value());
    const qsizetype end = pdf.indexOf("endobj", it.value());
    if (open < 0 || end < 0 || open > end) fail(QStringLiteral("object %1 is not a dictionary").arg(n));
    // Only the closing pair that brings `depth` back to 0 ends the search: with one inner
    // dictionary it runs 1, 2, 1, 0.
    int depth = 0;
    int inString = 0;  // nesting of "( )" inside a literal string; its bytes are never markup
    for (qsizetype i = open; i + 1 < end; ++i) {
        if (inString > 0) {
            if (pdf[i] == '\\') {
                ++i;
            } else if (pdf[i] == '(') {
                ++inString;
            } else if (pdf[i] == ')') {
                --inString;
            }
        } else if (pdf[i] == '(') {
            inString = 1;
        } else if (pdf[i] == '<' && pdf[i + 1] == '<') {
            ++depth;
            ++i;
        } else if (pdf[i] == '>' && pdf[i + 1] == '>') {
            --depth;
            ++i;
            if (depth == 0) return pdf.mid(open, i + 1 - open);
        }
    }
    fail(QStringLiteral("object %1 is not closed").arg(n));
}

// Takes each reference in the root node's /Kids as a page, in order, without descending into
// nested nodes.
QList<int> pageObjects(const QByteArray& pdf, const CrossReference& xref, int root) {
    const QByteArray catalog = objectDictionary(pdf, xref, root);
    const QByteArray tree = objectDictionary(pdf, xref, reference(catalog, "Pages"));
    static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    const QRegularExpressionMatch m = kids.match(QString::fromLatin1(tree));
    if (!m.hasMatch()) fail(QStringLiteral("no page list"));
    static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
    QList<int> pages;
    for (auto it = ref.globalMatch(m.captured(1)); it.hasNext();) pages << it.next().captured(1).toInt();
    if (pages.isEmpty()) fail(QStringLiteral("no pages"));
    return pages;
}

}  // namespace

QByteArray updatePdfFile(const QByteArray& pdf, QSizeF pageSize, const QString& author) {
    const CrossReference xref = readCrossReference(pdf);
    const int root = reference(xref.trailer, "Root");
    const int info = reference(xref.trailer, "Info");
    static const QRegularExpression sizeKey(QStringLiteral("/Size\\s+(\\d+)"));
    const QRegularExpressionMatch size = sizeKey.match(QString::fromLatin1(xref.trailer));
    if (!size.hasMatch()) fail(QStringLiteral("no /Size"));

    QMap<int, QByteArray> replaced;
    QByteArray infoDictionary = objectDictionary(pdf, xref, info);
    // The text ends in ">>", so size - 2 is just before it; the newline keeps the hexadecimal
    // string's own ">" apart from that pair.
    infoDictionary.insert(infoDictionary.size() - 2, "/Author " + pdfText(author) + "\n");
    replaced.insert(info, infoDictionary);

    const QByteArray mediaBox = "/MediaBox [0 0 " + QByteArray::number(pageSize.width(), 'f', 2) + ' ' +
                                QByteArray::number(pageSize.height(), 'f', 2) + ']';
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[[^\\]]*\\]"));
    for (const int page : pageObjects(pdf, xref, root)) {
        // Latin-1 maps each byte to one character and back, so bytes outside ASCII survive the
        // trip through QString.
        QString dictionary = QString::fromLatin1(objectDictionary(pdf, xref, page));
        if (!dictionary.contains(box)) fail(QStringLiteral("page %1 has no media box").arg(page));
        dictionary.replace(box, QString::fromLatin1(mediaBox));
        replaced.insert(page, dictionary.toLatin1());
    }

    QByteArray out = pdf;
    if (!out.endsWith('\n')) out += '\n';
    QMap<int, qsizetype> offsets;
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it) {
        // Taken before the append, so it is the byte position of "N 0 obj" in the result.
        offsets.insert(it.key(), out.size());
        out += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
    }
    const qsizetype xrefAt = out.size();
    out += "xref\n";
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it) {
        // Each object gets its own section, since the numbers need not be consecutive. An entry
        // has to be exactly 20 bytes, hence the space before the newline.
        out += QByteArray::number(it.key()) + " 1\n" +
               QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
    }
    // No object numbers are added, so the old /Size still holds. /Prev leads readers to the old
    // table for everything not replaced here.
    out += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Info " + QByteArray::number(info) +
           " 0 R\n/Root " + QByteArray::number(root) + " 0 R\n/Prev " + QByteArray::number(xref.offset) +
           "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

namespace {

QByteArray xmlText(const QString& text) {
    // Without the escaping, an ampersand in a name would make the XML malformed.
    return text.toHtmlEscaped().toUtf8();
}

}  // namespace

// Converting `created` to a fixed offset makes the ISO format print it: 10:30 one hour ahead of
// UTC reads 10:30:00+01:00, while a plain local time would carry no offset.
QByteArray xmpMetadata(const QString& title, const QString& author, const QDateTime& created) {
    return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
           "xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" +
           xmlText(title) +
           "</rdf:li></rdf:Alt></dc:title>\n"
           "<dc:creator><rdf:Seq><rdf:li>" +
           xmlText(author) +
           "</rdf:li></rdf:Seq></dc:creator>\n"
           "<xmp:CreatorTool>Kortiva POS</xmp:CreatorTool>\n"
           "<xmp:CreateDate>" +
           created.toOffsetFromUtc(created.offsetFromUtc()).toString(Qt::ISODate).toLatin1() +
           "</xmp:CreateDate>\n"
           "</rdf:Description>\n"
           "</rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end='w'?>";
}

}  // namespace kv::pdf
