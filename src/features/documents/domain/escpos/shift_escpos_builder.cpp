/*
 * Turns one shift into the bytes of a printer job. Both public ways in, the constructor with
 * separate merchant fields and forSettings, end in the private constructor, which keeps the shift
 * beside an EscPosFrame. build() takes the derived figures from shiftFigures, starts an
 * EscPosDocument on the frame and adds lines from top to bottom, so the order of the calls is the
 * order on paper; finish() comes last and yields the bytes. It is const and makes its own document
 * on each call, leaving both members as they were.
 */
#include "features/documents/domain/escpos/shift_escpos_builder.h"

#include <utility>

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/shift_figures.h"

namespace kv {

using namespace textlayout;

ShiftEscPosBuilder::ShiftEscPosBuilder(Shift shift, QString merchantName, QString merchantAddress,
                                       QString merchantPhone, std::optional<QString> logoPath,
                                       ReceiptFormat format, QString languageCode)
    : ShiftEscPosBuilder(std::move(shift), EscPosFrame{std::move(merchantName), std::move(merchantAddress),
                                                       std::move(merchantPhone), std::move(logoPath), format,
                                                       std::move(languageCode)}) {}

ShiftEscPosBuilder::ShiftEscPosBuilder(Shift shift, EscPosFrame frame)
    : shift_(std::move(shift)), frame_(std::move(frame)) {}

ShiftEscPosBuilder ShiftEscPosBuilder::forSettings(Shift shift, const ReceiptSettings& settings,
                                                   QString languageCode) {
    // The braces pick the private constructor, which a static member may call.
    return {std::move(shift), EscPosFrame::fromSettings(settings, std::move(languageCode))};
}

QByteArray ShiftEscPosBuilder::build() const {
    const Shift& shift = shift_;
    const ShiftFigures f = shiftFigures(shift);
    EscPosDocument doc(frame_);
    // Rows, headings and titles take finished text, so their keys go through t. field() is handed
    // the key itself, marked with KV_TR_NOOP.
    const auto t = [&doc](std::string_view key) { return doc.t(key); };

    doc.rule('=');
    doc.text(t("doc_shift_report"), true, true);
    doc.text(
        QLatin1Char('(') + (shift.isOpen() ? t("doc_shift_open") : t("doc_shift_closed")) + QLatin1Char(')'),
        false, true);
    doc.rule('=');
    doc.field(KV_TR_NOOP("doc_cashier"), f.cashier);
    doc.field(KV_TR_NOOP("doc_opened"), dateTime(shift.openedAt));
    if (shift.closedAt) doc.field(KV_TR_NOOP("doc_closed"), dateTime(*shift.closedAt));
    doc.rule();
    doc.row(t("doc_opening_amount"), moneyDh(shift.openingAmount));

    // Without a summary the three sections are left out, and the opening amount is followed
    // directly by the counted cash, if there is one.
    if (const std::optional<ShiftSummary>& s = shift.summary) {
        doc.heading(t("doc_sales_summary"), '-');
        doc.row(t("doc_total_orders"), QString::number(s->orderCount));
        doc.row(t("doc_transactions"), QString::number(s->transactionCount));
        doc.row(t("doc_total_sales"), moneyDh(s->totalSales), true);
        doc.row(t("doc_duration"), durationText(s->durationMinutes));

        doc.heading(t("doc_payment_breakdown"), '-');
        for (const auto& [method, totals] : s->ordersByPaymentMethod) {
            // A method "cash" with a count of 12 gives the label "CASH (12)".
            doc.row(
                method.toUpper() + QStringLiteral(" (") + QString::number(totals.count) + QLatin1Char(')'),
                moneyDh(totals.total));
        }

        doc.heading(t("doc_cash_details"), '-');
        doc.row(t("doc_cash_sales"), moneyDh(s->cashSales));
        // Refunds, drops and payouts get a row only above zero, so a shift without them prints
        // cash sales and then expected cash.
        if (s->cashRefunds > 0) doc.row(t("doc_cash_refunds"), minusMoneyDh(s->cashRefunds));
        if (s->cashDrops > 0) doc.row(t("doc_cash_drops"), minusMoneyDh(s->cashDrops));
        if (s->cashPayouts > 0) doc.row(t("doc_cash_payouts"), minusMoneyDh(s->cashPayouts));
        // Read from f, unlike the summary rows above, so that it agrees with the difference
        // printed further down.
        doc.row(t("doc_expected_cash"), moneyDh(f.expected), true);
    }

    if (f.counted) {
        doc.rule();
        doc.row(t("doc_actual_cash"), moneyDh(*f.counted));
        // The difference stands beside the expected cash printed above: counted minus that figure.
        if (shift.difference && f.difference)
            doc.row(t("doc_difference"), signedMoneyDh(*f.difference), true);
    }
    doc.rule('=');
    if (present(shift.notes)) doc.field(KV_TR_NOOP("doc_notes"), *shift.notes);
    return doc.finish();
}

}  // namespace kv
