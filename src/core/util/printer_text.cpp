#include "core/util/printer_text.h"

namespace kv {

QString printableText(QString text, LineBreaks breaks) {
    const auto keeps = [breaks](QChar c) {
        return !isPrinterControl(c.unicode()) || (c == QLatin1Char('\n') && breaks == LineBreaks::kept);
    };
    const QChar* read = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && keeps(read[i])) ++i;
    if (i == size) return text;
    QChar* write = text.data();  // the one copy, made only for a text that holds a control character
    for (; i < size; ++i) {
        if (!keeps(write[i])) write[i] = QLatin1Char(' ');
    }
    return text;
}

}  // namespace kv
