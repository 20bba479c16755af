#include "features/device/hardware/scale_text.h"

#include <QList>

namespace kv {

QString scaleFieldText(const QString& name, const QString& separators) {
    QString safe;
    safe.reserve(name.size());
    // By code point, so a character outside the basic plane becomes one "?", not two.
    for (const char32_t c : name.toUcs4()) {
        // No control character of either set (C0 with DEL, C1) reaches a device: not one that ends a
        // record, nor one a device takes as a command (ESC, GS V 0 that cuts the paper, ACK, NAK).
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
        if (c > 0xFF) {
            safe += QLatin1Char('?');
            continue;
        }
        const QChar ch(static_cast<char16_t>(c));
        if (separators.contains(ch)) continue;
        safe += ch;
    }
    return safe;
}

QString fitToWidth(const QString& text, int width) {
    return text.size() >= width ? text.left(width) : text.leftJustified(width, QLatin1Char(' '));
}

QByteArray scaleBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        bytes += c > 0xFF ? '?' : static_cast<char>(static_cast<unsigned char>(c));
    return bytes;
}

}  // namespace kv
