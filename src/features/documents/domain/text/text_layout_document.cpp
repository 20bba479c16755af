/*
 * Prints a DocumentText as plain text in one of three layouts, chosen by documentText from the
 * context's format. Each layout fills its own TextWriter from top to bottom: merchant header,
 * title, information lines, items, then totals. The 80 mm and A4 layouts go on to payments, notes,
 * terms and an ending, and share the totals and ending helpers; the 58 mm one stops after its
 * totals. The description is only read, so what differs between documents has to be in it already.
 */
#include "features/documents/domain/text/text_layout_document.h"

namespace kv::textlayout {

namespace {

// Always three lines: an empty field is centred like any other and leaves a line of spaces.
void header(TextWriter& out, const Merchant& merchant) {
    out.centered(merchant.name).centered(merchant.address).centered(merchant.phone);
}

// labelOf picks the label, as the roll translates a key and the page uses fixed text. An amount
// line that is not printed() is skipped whole and leaves no gap.
void totals(TextWriter& out, const DocumentText& doc, const auto& labelOf) {
    for (const TotalLine& line : doc.totals) {
        if (line.isRule()) {
            out.rule(line.rule);
        } else if (line.printed()) {
            out.row(labelOf(line), line.amountText());
        }
    }
}

// textOf is called once per column with its index, so the headings and the items share the same
// widths. One space separates neighbouring columns and adds to the line: six columns bring five
// more characters.
QString tableLine(const std::vector<Column>& columns, const auto& textOf) {
    QString line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        QString text = textOf(i);
        // Cut before aligning, because the align functions keep a longer text whole and would push
        // the columns after it.
        if (c.cutToWidth) text = cut(text, c.width);
        if (i) line += QLatin1Char(' ');
        line += c.rightAligned ? alignRight(text, c.width) : alignLeft(text, c.width);
    }
    return line;
}

// The count label is passed in because the roll translates it and the page does not. The count is
// of item lines, not of quantities: one line of 5 pieces counts as 1.
void ending(TextWriter& out, const DocumentText& doc, const QString& itemCountLabel, const Labels& t) {
    if (doc.ending == Ending::ThankYou) {
        out.centered(t("doc_thank_you_business"));
    } else {
        out.centered(itemCountLabel + QString::number(doc.items.size()));
    }
    out.blank();
}

QString rollText58(const DocumentText& doc, const Merchant& merchant, const Labels& t) {
    TextWriter out(kRoll58);
    header(out, merchant);
    out.rule('=').centered(t(doc.titleKey)).rule('=');
    for (const InfoLine& info : doc.rollInfo) out.line(t(info.key) + QStringLiteral(": ") + info.value);
    out.rule('-');
    for (const ItemText& item : doc.items) {
        out.line(item.name);
        out.line(quantity(item.quantity) + QLatin1Char('x') + money(item.price) + QStringLiteral(" = ") +
                 money(item.total));
    }
    out.rule('-');
    // Rules and lines without a rollKey are passed over. takenOff is not read here: a line that
    // has both it and a rollKey would print without its "-".
    for (const TotalLine& line : doc.totals) {
        if (!line.rollKey.empty() && line.printed()) {
            out.line(t(line.rollKey) + QStringLiteral(": ") + money(line.amount));
        }
    }
    out.rule('-');
    return out.text();
}

QString rollText80(const DocumentText& doc, const Merchant& merchant, const Labels& t) {
    TextWriter out(kRoll80);
    header(out, merchant);
    out.rule('=').centered(t(doc.titleKey)).rule('=');
    for (const InfoLine& info : doc.info) out.row(t(info.key), info.value);
    out.rule('-').row(t("doc_item"), t("doc_total")).rule('-');
    for (const ItemText& item : doc.items) {
        out.line(item.name);
        if (!item.sku.isEmpty())
            out.line(QStringLiteral("  ") + t("doc_sku") + QStringLiteral(": ") + item.sku);
        // Fields of 4, 8 and 10 with 3 and 4 characters between them make 29 of the 42 columns; a
        // longer figure pushes the rest of the line to the right.
        out.line(alignRight(quantity(item.quantity), 4) + QStringLiteral(" x ") +
                 alignRight(money(item.price), 8) + QStringLiteral("    ") +
                 alignRight(money(item.total), 10));
        // Printed as they come, so their indent has to be in the text already.
        for (const QString& line : item.after) out.line(line);
    }
    out.rule('-');
    // No rule is drawn after this call: the closing one is the last entry of doc.totals, as
    // salesTotals and purchaseTotals put it.
    totals(out, doc, [&](const TotalLine& line) { return line.rollLabel(t); });

    if (!doc.payments.empty()) {
        out.line(t("doc_payments") + QLatin1Char(':'));
        for (const PaymentLine& p : doc.payments) {
            out.line(QStringLiteral("  ") + p.method.toUpper() + QStringLiteral(" — ") + moneyDh(p.amount));
        }
        out.rule('-');
    }
    // Each optional block closes with its own rule, so a block left out does not leave two rules
    // in a row.
    if (present(doc.notes)) out.line(t("doc_notes") + QStringLiteral(": ") + *doc.notes).rule('-');
    if (doc.termsOnRoll && present(doc.terms))
        out.line(t("doc_terms") + QStringLiteral(": ") + *doc.terms).rule('-');
    ending(out, doc, t("doc_item_count") + QStringLiteral(": "), t);
    return out.text();
}

QString pageTextA4(const DocumentText& doc, const Merchant& merchant, const Labels& t) {
    TextWriter out(kA4);
    header(out, merchant);
    out.blank().centered(t(doc.titleKey)).rule('=');
    for (const InfoLine& info : doc.info) out.row(t(info.key) + QLatin1Char(':'), info.value);
    out.rule('-');
    out.line(
        tableLine(doc.columns, [&](std::size_t i) { return QString::fromLatin1(doc.columns[i].header); }));
    out.rule('-');
    for (const ItemText& item : doc.items) {
        out.line(tableLine(doc.columns, [&](std::size_t i) {
            // An item with fewer cells than columns gets blank fields instead of a read past the
            // end. The cast is there because the list's size is signed and the index is not.
            return static_cast<qsizetype>(i) < item.cells.size() ? item.cells[i] : QString();
        }));
    }
    out.rule('-');
    totals(out, doc, [](const TotalLine& line) { return QString::fromLatin1(line.pageLabel); });

    if (!doc.payments.empty()) {
        out.blank().line(t("doc_payments") + QLatin1Char(':'));
        for (const PaymentLine& p : doc.payments) {
            out.line(QStringLiteral("  ") + alignLeft(p.method.toUpper(), 15) + QLatin1Char(' ') +
                     moneyDh(p.amount));
        }
    }
    if (present(doc.notes)) out.blank().line(t("doc_notes") + QLatin1Char(':')).line(*doc.notes);
    // termsOnRoll is not asked here: the page prints the terms whenever there are some.
    if (present(doc.terms)) out.blank().line(t("doc_terms_conditions") + QLatin1Char(':')).line(*doc.terms);
    out.blank();
    ending(out, doc, QStringLiteral("Total Items: "), t);
    return out.text();
}

}  // namespace

QString TotalLine::amountText() const {
    // The "-" is put in front of whatever moneyDh gives, so a taken-off amount has to be positive;
    // -5 would print "--5.00 DH". The discount lines are also onlyAboveZero, which keeps to this.
    return takenOff ? minusMoneyDh(amount) : moneyDh(amount);
}

QString TotalLine::rollLabel(const Labels& t) const {
    const QString label = t(key);
    return upperCaseLabel ? label.toUpper() : label;
}

QString documentText(const DocumentContext& context, const DocumentText& doc) {
    const Merchant merchant = context.merchant();
    const Labels& t = context.labels();
    switch (context.format()) {
        case ReceiptFormat::mm58:
            return rollText58(doc, merchant, t);
        case ReceiptFormat::a4:
            return pageTextA4(doc, merchant, t);
        // These two leave the switch for the 80 mm text below, so an A5 document comes out 42
        // columns wide, not kA5.
        case ReceiptFormat::mm80:
        case ReceiptFormat::a5:
            break;
    }
    return rollText80(doc, merchant, t);
}

}  // namespace kv::textlayout
