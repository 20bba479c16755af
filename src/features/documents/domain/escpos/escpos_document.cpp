#include "features/documents/domain/escpos/escpos_document.h"

#include <QRegularExpression>

#include "core/escpos/escpos_render_helper.h"
#include "core/escpos/logo_image.h"

namespace kv {

EscPosDocument::EscPosDocument(ReceiptFormat format, QString languageCode)
    : writer_(paperFor(format)),
      languageCode_(std::move(languageCode)),
      labels_(languageCode_),
      isArabic_(languageCode_ == QStringLiteral("ar")) {}

escpos::Paper EscPosDocument::paperFor(ReceiptFormat format) {
    return format == ReceiptFormat::mm58 ? escpos::Paper::mm58 : escpos::Paper::mm80;
}

void EscPosDocument::header(const std::optional<QString>& logoPath, const QString& merchantName,
                            const QString& merchantAddress, const QString& merchantPhone) {
    if (auto logo = escpos::loadLogo(logoPath, writer_.dotWidth())) writer_.image(*logo);
    text(merchantName, true, true);
    text(merchantAddress, false, true);
    text(merchantPhone, false, true);
}

void EscPosDocument::text(const QString& text, bool bold, bool center) {
    if (isArabic_) {
        writer_.image(escpos::RasterImage::fromImage(escpos::renderTextLine(text, bold, center, dotWidth())));
        return;
    }
    writer_.text(text, center ? escpos::Align::center : escpos::Align::left, bold);
}

void EscPosDocument::row(const QString& label, const QString& value, bool bold) {
    if (isArabic_) {
        writer_.image(escpos::RasterImage::fromImage(escpos::renderRowLine(label, value, bold, dotWidth())));
        return;
    }
    writer_.row({{.text = label, .units = 6, .alignRight = false, .bold = bold},
                 {.text = value, .units = 6, .alignRight = true, .bold = false}});
}

void EscPosDocument::rule(char ch) {
    writer_.rule(ch);
}

void EscPosDocument::footerNote(const QString& note) {
    if (note.trimmed().isEmpty()) return;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : note.split(lineBreak)) text(line.trimmed(), false, true);
}

QByteArray EscPosDocument::finish() {
    writer_.feed(2);
    writer_.cut();
    return writer_.takeBytes();
}

}  // namespace kv
