/*
 * Writes the register shift report as plain text in a narrow roll, a wider roll and a page layout
 * that serves two widths. buildShiftReportText() picks the layout from the context's format. Each
 * layout first calls shiftFigures() and takes the expected and counted cash from its result, so
 * the forms agree on them; the remaining amounts are read from the shift and its summary. The
 * summary is optional, and the sections that depend on it are left out when it is absent. Text
 * goes into a TextWriter in printing order, so moving a statement moves its line.
 */
#include <algorithm>

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/shift_figures.h"
#include "features/documents/domain/text/document_texts.h"

namespace kv {

using namespace textlayout;

namespace {

// "×" and a count, as the wide tables print counts.
QString times(int count) {
    // The sign is a single UTF-16 unit and so counts as one column: 3 gives "×3", two columns
    // wide.
    return QChar(0x00D7) + QString::number(count);
}

// The shortest form: it has no merchant address, cash movements, difference or notes.
QString shiftRoll58(const Shift& shift, const Merchant& merchant, const Labels& t) {
    const ShiftFigures f = shiftFigures(shift);
    TextWriter out(kRoll58);
    out.centered(merchant.name).centered(merchant.phone);
    out.rule('=').centered(t("doc_shift_report")).rule('=');
    out.line(t("doc_cashier") + QStringLiteral(": ") + f.cashier);
    out.line(t("doc_opened") + QStringLiteral(": ") + dateTime(shift.openedAt));
    if (shift.closedAt) out.line(t("doc_closed") + QStringLiteral(": ") + dateTime(*shift.closedAt));
    out.rule('-');
    out.row(t("doc_opening_amount"), money(shift.openingAmount));
    // Without a summary the report comes down to the opening amount and, if cash was counted, the
    // counted amount.
    if (const auto& s = shift.summary) {
        out.row(t("doc_orders"), QString::number(s->orderCount));
        out.row(t("doc_total_sales"), money(s->totalSales));
        out.rule('-');
        for (const auto& [method, totals] : s->ordersByPaymentMethod)
            out.row(method.toUpper(), money(totals.total));
        out.rule('-');
        out.row(t("doc_expected_cash"), money(f.expected));
    }
    if (f.counted) out.row(t("doc_actual_cash"), money(*f.counted));
    out.rule('-');
    return out.text();
}

QString shiftRoll80(const Shift& shift, const Merchant& merchant, const Labels& t) {
    const ShiftFigures f = shiftFigures(shift);
    TextWriter out(kRoll80);
    // The lambda writes into the local `out`, so a section starts wherever the report has got to:
    // a rule, the centred title and another rule.
    const auto section = [&](std::string_view key) { out.rule('-').centered(t(key)).rule('-'); };

    out.centered(merchant.name).centered(merchant.address).centered(merchant.phone);
    out.rule('=').centered(t("doc_shift_report"));
    out.centered(QLatin1Char('(') + (shift.isOpen() ? t("doc_shift_open") : t("doc_shift_closed")) +
                 QLatin1Char(')'));
    out.rule('=');
    out.row(t("doc_cashier"), f.cashier);
    out.row(t("doc_opened"), dateTime(shift.openedAt));
    if (shift.closedAt) out.row(t("doc_closed"), dateTime(*shift.closedAt));
    out.rule('-');
    out.row(t("doc_opening_amount"), moneyDh(shift.openingAmount));

    if (const auto& s = shift.summary) {
        section(KV_TR_NOOP("doc_sales_summary"));
        out.row(t("doc_total_orders"), QString::number(s->orderCount));
        out.row(t("doc_transactions"), QString::number(s->transactionCount));
        out.row(t("doc_total_sales"), moneyDh(s->totalSales));
        out.row(t("doc_duration"), durationText(s->durationMinutes));
        section(KV_TR_NOOP("doc_payment_breakdown"));
        // The row label joins the method and its number of orders, so three cash orders read "CASH
        // (3)".
        for (const auto& [method, totals] : s->ordersByPaymentMethod) {
            out.row(
                method.toUpper() + QStringLiteral(" (") + QString::number(totals.count) + QLatin1Char(')'),
                moneyDh(totals.total));
        }
        section(KV_TR_NOOP("doc_cash_details"));
        out.row(t("doc_cash_sales"), moneyDh(s->cashSales));
        // Refunds, drops and payouts get a row only above zero. They are held as positive amounts,
        // and minusMoneyDh() is what shows them as money taken out.
        if (s->cashRefunds > 0) out.row(t("doc_cash_refunds"), minusMoneyDh(s->cashRefunds));
        if (s->cashDrops > 0) out.row(t("doc_cash_drops"), minusMoneyDh(s->cashDrops));
        if (s->cashPayouts > 0) out.row(t("doc_cash_payouts"), minusMoneyDh(s->cashPayouts));
        out.row(t("doc_expected_cash"), moneyDh(f.expected));
    }

    if (f.counted) {
        out.rule('-');
        out.row(t("doc_actual_cash"), moneyDh(*f.counted));
        // The row needs both the difference stored with the shift and the one in the figures, but
        // the printed value is the latter, which matches the expected cash above it. A shift that
        // has no stored difference gets no row here.
        if (shift.difference && f.difference) out.row(t("doc_difference"), signedMoneyDh(*f.difference));
    }
    out.rule('=');
    if (present(shift.notes)) out.line(t("doc_notes") + QStringLiteral(": ") + *shift.notes).rule('-');
    out.blank();
    return out.text();
}

// Serves A4 and A5 alike: the width is passed on to the writer, the figure strip, the three-column
// tables and the wrapping of the notes, so nothing here may assume 80 columns.
QString wide(const Shift& shift, const Merchant& merchant, const Labels& t, int width) {
    const ShiftFigures f = shiftFigures(shift);
    const std::optional<ShiftSummary>& s = shift.summary;
    TextWriter out(width);
    const auto section = [&](std::string_view key) { out.centered(t(key)).rule('-'); };
    // For labels written directly in the code, which stay in English whatever the report's
    // language; translated ones go to out.row() through t().
    const auto row = [&](const char* label, const QString& value) {
        out.row(QString::fromUtf8(label), value);
    };

    out.rule('=');
    for (const QString* line : {&merchant.name, &merchant.address, &merchant.phone}) {
        // An empty header field is skipped here, whereas the roll forms hand all their header
        // fields to centered().
        if (!line->isEmpty()) out.centered(*line);
    }
    out.centered(t("doc_shift_report"));
    out.centered(shift.isOpen() ? t("doc_shift_open") : t("doc_shift_closed"));
    out.rule('=').blank();

    out.row(t("doc_cashier") + QLatin1Char(':'), f.cashier);
    out.row(t("doc_opened") + QLatin1Char(':'), dateTime(shift.openedAt));
    out.row(t("doc_closed") + QLatin1Char(':'),
            shift.closedAt ? dateTime(*shift.closedAt) : t("doc_still_active"));
    if (s) row("Duration:", durationText(s->durationMinutes));
    out.blank().rule('-');

    // The strip is printed with or without a summary. Without one, total sales and orders show
    // zero and the expected cash is the opening amount; a shift closed without a count shows zero
    // in the register.
    for (const QString& line : cellStrip({{QStringLiteral("IN REGISTER"), moneyDh(f.inRegister)},
                                          {QStringLiteral("EXPECTED"), moneyDh(f.expected)},
                                          {QStringLiteral("TOTAL SALES"), moneyDh(f.totalSales)},
                                          {QStringLiteral("ORDERS"), QString::number(f.orderCount)}},
                                         width)) {
        out.line(line);
    }
    out.rule('-').blank();

    // Without a summary the drawer section has the opening and counted amounts only, and no
    // difference, even if the shift has one stored.
    if (!s) {
        section(KV_TR_NOOP("doc_cash_drawer"));
        row("Opening Amount:", moneyDh(shift.openingAmount));
        if (f.counted) row("Actual Cash:", moneyDh(*f.counted));
    } else {
        section(KV_TR_NOOP("doc_orders_summary"));
        row("Total Orders:", QString::number(s->orderCount));
        row("Cash Transactions:", QString::number(s->transactionCount));
        row("Total Sales:", moneyDh(s->totalSales));
        out.blank();

        section(KV_TR_NOOP("doc_payment_methods"));
        out.line(columns3(t("doc_method"), t("doc_qty"), t("doc_total"), width));
        out.rule('-');
        // Added up from the rows of this table, so it always matches them; it is not read from the
        // summary's total sales.
        double collected = 0;
        for (const auto& [method, totals] : s->ordersByPaymentMethod) {
            out.line(columns3(method, times(totals.count), moneyDh(totals.total), width));
            collected += totals.total;
        }
        out.rule('-');
        row("Total Collected:", moneyDh(collected));
        out.blank();

        // The comparison ignores case, so "CHEQUE" and "Cheque" match, but the accented spelling
        // does not. The first match is used.
        const auto cheque =
            std::find_if(s->ordersByPaymentMethod.begin(), s->ordersByPaymentMethod.end(),
                         [](const auto& m) { return m.first.toLower() == QLatin1String("cheque"); });
        // The test against end() must come first, since the second half reads through the
        // iterator. A method present with a count of zero gets no section.
        if (cheque != s->ordersByPaymentMethod.end() && cheque->second.count > 0) {
            section(KV_TR_NOOP("doc_cheque_details"));
            out.line(
                columns3(QStringLiteral("Order"), QStringLiteral("Amount"), QStringLiteral("Count"), width));
            out.rule('-');
            // The summary's entry gives a total and a count for the method, so this table has one
            // line for all cheques together.
            out.line(columns3(QStringLiteral("Chèques"), moneyDh(cheque->second.total),
                              times(cheque->second.count), width));
            out.blank();
        }

        section(KV_TR_NOOP("doc_cash_drawer"));
        // Here the opening amount is the summary's own, while the branch without a summary reads
        // it from the shift.
        row("Opening Amount:", moneyDh(s->openingAmount));
        // Each movement has a row only when it is above zero, so a quiet shift goes straight from
        // the opening amount to the expected cash.
        if (s->cashSales > 0) row("+ Cash Sales:", moneyDh(s->cashSales));
        if (s->cashRefunds > 0) row("- Cash Refunds:", minusMoneyDh(s->cashRefunds));
        if (s->cashDrops > 0) row("- Cash Drops:", minusMoneyDh(s->cashDrops));
        if (s->cashPayouts > 0) row("- Cash Payouts:", minusMoneyDh(s->cashPayouts));
        out.rule('-');
        row("= Expected Cash:", moneyDh(f.expected));
        if (f.counted) {
            row("Actual Cash Counted:", moneyDh(*f.counted));
            // The difference has a value at this point: shiftFigures() sets it whenever there is
            // both a summary and a count, and this line is reached only with both. Moving it out
            // of either condition would read an empty optional.
            row("Difference:", signedMoneyDh(*f.difference));
        }
    }
    out.blank();

    if (present(shift.notes)) {
        out.centered(t("doc_notes").toUpper()).rule('-');
        // Long notes are wrapped to the page width here; the 80 mm form passes them to the writer
        // as one line.
        for (const QString& line : wrapWords(*shift.notes, width)) out.line(line);
        out.blank();
    }
    out.rule('=').centered(t("doc_thank_you_pos")).blank();
    return out.text();
}

}  // namespace

QString buildShiftReportText(const DocumentContext& context, const Shift& shift) {
    const Merchant merchant = context.merchant();
    const Labels& t = context.labels();
    // mm80 leaves the switch for the return below, which also covers a value outside the enum.
    // With no default case, a compiler that checks switches over enums can point out a format
    // added later.
    switch (context.format()) {
        case ReceiptFormat::mm58:
            return shiftRoll58(shift, merchant, t);
        case ReceiptFormat::a4:
            return wide(shift, merchant, t, kA4);
        case ReceiptFormat::a5:
            return wide(shift, merchant, t, kA5);
        case ReceiptFormat::mm80:
            break;
    }
    return shiftRoll80(shift, merchant, t);
}

}  // namespace kv
