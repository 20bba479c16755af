/*
 * Composes a print job by appending to one EscPosWriter, starting with the merchant header in the
 * constructor and ending with feed and cut in finish(). Higher-level parts such as fields,
 * headings, items and totals are built from text(), row() and rule(). The choice between encoded
 * text and a painted image is made in text() and row() alone, so new parts should go through them
 * to work in Arabic.
 */
#include "features/documents/domain/escpos/escpos_document.h"

#include <QRegularExpression>

#include "core/escpos/escpos_render_helper.h"
#include "core/escpos/logo_image.h"
#include "core/i18n/tr_noop.h"

namespace kv {

using textlayout::money;
using textlayout::quantity;

EscPosDocument::EscPosDocument(const DocumentContext& context)
    : writer_(context.paper()), labels_(context.labels()), isArabic_(context.rightToLeft()) {
    // The logo is loaded against the paper's width in dots; when no logo comes back, the job
    // simply starts with the merchant's name.
    if (auto logo = escpos::loadLogo(context.logoPath(), writer_.dotWidth())) writer_.image(*logo);
    const ReceiptSettings& settings = context.settings();
    text(settings.merchantName, true, true);
    text(settings.merchantAddress, false, true);
    text(settings.merchantPhone, false, true);
}

void EscPosDocument::text(const QString& text, bool bold, bool center) {
    if (isArabic_) {
        writer_.image(escpos::RasterImage::fromImage(escpos::renderTextLine(text, bold, center, dotWidth())));
        return;
    }
    writer_.text(text, center ? escpos::Align::center : escpos::Align::left, bold);
}

void EscPosDocument::field(std::string_view key, const QString& value) {
    text(t(key) + QStringLiteral(": ") + value);
}

void EscPosDocument::row(const QString& label, const QString& value, bool bold) {
    if (isArabic_) {
        writer_.image(escpos::RasterImage::fromImage(escpos::renderRowLine(label, value, bold, dotWidth())));
        return;
    }
    // Equal units split the paper into two halves. The value is never bold here, so `bold` affects
    // the label only; in Arabic the flag goes to the row painter instead.
    writer_.row({{.text = label, .units = 6, .alignRight = false, .bold = bold},
                 {.text = value, .units = 6, .alignRight = true, .bold = false}});
}

void EscPosDocument::rule(char ch) {
    writer_.rule(ch);
}

void EscPosDocument::heading(const QString& title, char ruleChar) {
    rule(ruleChar);
    text(title, true, true);
    rule(ruleChar);
}

void EscPosDocument::item(const textlayout::ItemText& item) {
    text(item.name, true);
    if (!item.sku.isEmpty()) field(KV_TR_NOOP("doc_sku"), item.sku);
    // The line total is printed as the item carries it, not multiplied out from the quantity and
    // price beside it.
    row(quantity(item.quantity) + QStringLiteral(" x ") + money(item.price), money(item.total));
    for (const QString& line : item.after) text(line);
}

void EscPosDocument::totals(const std::vector<textlayout::TotalLine>& lines) {
    for (const textlayout::TotalLine& line : lines) {
        // A totals entry is either a rule, drawn with its own character, or an amount; amounts
        // whose printed() is false leave no gap.
        if (line.isRule()) {
            rule(static_cast<char>(line.rule.toLatin1()));
        } else if (line.printed()) {
            row(line.rollLabel(labels_), line.amountText(), line.bold);
        }
    }
}

void EscPosDocument::footerNote(const QString& note) {
    if (note.trimmed().isEmpty()) return;
    // "\r\n" is tried first so that a Windows line break counts once: "a\r\nb" gives two lines,
    // where matching "\r" first would add an empty one between them.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : note.split(lineBreak)) text(line.trimmed(), false, true);
}

QByteArray EscPosDocument::finish() {
    // The feed comes before the cut so that the last printed lines move past the blade.
    // takeBytes() then hands the job over, so nothing may be written afterwards.
    writer_.feed(2);
    writer_.cut();
    return writer_.takeBytes();
}

}  // namespace kv
