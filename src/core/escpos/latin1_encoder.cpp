/*
 * Turns a text into printer bytes in one pass: control characters are cleaned first, a few marks
 * are swapped for plain ones, and what still exceeds one byte ends the pass with an exception.
 * Each UTF-16 unit gives exactly one byte, so the output is sized up front.
 */
#include "core/escpos/latin1_encoder.h"

#include <QList>
#include <QString>

#include "core/util/printer_text.h"

namespace kv::escpos {

namespace {

[[noreturn]] void fail(QStringView text, qsizetype index) {
    // Decoding from the index onwards joins a surrogate pair, so an emoji is reported as one code
    // point, not as half of one.
    const char32_t code = QStringView(text).mid(index).toUcs4().value(0);
    const QString hex = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0');
    const QString shown = QString::fromUcs4(&code, 1);
    throw EncodeError(QStringLiteral("Cannot print \"%1\" (U+%2) on the receipt printer: \"%3\"")
                          .arg(shown, hex, text.toString()),
                      code, text.toString());
}

}  // namespace

QByteArray encodeLatin1(QStringView original) {
    const QString text = printableText(original.toString(), LineBreaks::spaces);
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        switch (c) {
            case 0x2019:
            case 0x00B4:
                c = u'\'';
                break;
            case 0x00BB:
                c = u'"';
                break;
            case 0x2022:
                c = u'.';
                break;
            default:
                break;
        }
        if (c > 0xFF) fail(text, i);
        dst[i] = static_cast<char>(c);
    }
    return out;
}

}  // namespace kv::escpos
