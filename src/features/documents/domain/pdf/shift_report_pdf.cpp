/*
 * Draws one register shift as PDF pages and names the file they are saved under. The frame, the
 * figures, the card difference and the duration are settled first; a single callback then fills
 * the pages from top to bottom through a shared `Flow`, so the order of its calls is the order on
 * paper. Whether the shift carries a summary decides how much of the money part is drawn, and the
 * optional details add the cash movements and the orders at the end. The small helpers above the
 * builder choose colours, signs and quantities, so that a figure and its colour agree.
 */
#include "features/documents/domain/pdf/document_pdfs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/money/money.h"
#include "core/util/number_format.h"
#include "features/documents/domain/pdf/pdf_document_parts.h"
#include "features/documents/domain/pdf/pdf_file_name.h"
#include "features/documents/domain/shift_figures.h"

namespace kv {

using namespace pdf;
using textlayout::minusMoneyDh;
using textlayout::moneyDh;

namespace {

// Hours and minutes alone: in a shift that runs past midnight, the rows of the second day look
// like those of the first.
const QString kTimeFormat = QStringLiteral("HH:mm");

// Matches part of the name in any letter case, with or without the accent: "CHÈQUE" is lowered to
// "chèque" and found by the second test, "Cheque 30j" by the first.
bool isCheque(const QString& method) {
    const QString m = method.toLower();
    return m.contains(QLatin1String("cheque")) || m.contains(QStringLiteral("chèque"));
}

// Cash movement types: "sale" green, "refund" red, "drop" amber, "payout" violet, any other blue.
const PdfColor& movementColor(const QString& type) {
    // The comparisons are exact, so "Sale" with a capital would end up blue.
    if (type == QLatin1String("sale")) return palette::green;
    if (type == QLatin1String("refund")) return palette::red;
    if (type == QLatin1String("drop")) return palette::amber;
    if (type == QLatin1String("payout")) return palette::violet;
    return palette::blue;
}

// Decides only the colour of a movement's amount, not its sign. A type not named here counts as
// cash coming in and is printed green.
bool takesCashOut(const QString& type) {
    return type == QLatin1String("refund") || type == QLatin1String("payout") ||
           type == QLatin1String("drop");
}

// A quantity of an order line: an integer when whole, else one decimal.
QString lineQuantity(double quantity) {
    // 2.0 leaves no remainder and gets no decimals, while 1.5 leaves 0.5 and gets one. A negative
    // whole quantity leaves -0.0, which equals 0, so -2 is printed whole as well.
    return formatFixed(quantity, std::fmod(quantity, 1.0) == 0 ? 0 : 1);
}

// The sign of a difference follows its printed figure: one that rounds to 0.00 is neither short nor over.
int differenceSign(double difference) {
    const std::optional<Money> printed = Money::tryFromDouble(difference);
    // A difference that `Money` cannot hold is judged by its raw value. NaN fails both comparisons
    // and gives 0.
    if (!printed) return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
    return printed->isNegative() ? -1 : (printed->isZero() ? 0 : 1);
}

const PdfColor& differenceColor(int sign) {
    return sign > 0 ? palette::green : (sign < 0 ? palette::red : palette::slate);
}

// One line of three texts: the first at the leading side, the second in the middle, the third at the
// trailing side.
void threeTextLine(Flow& flow, const QString& first, const QString& middle, const QString& last,
                   const QColor& middleColor) {
    const LayoutContext& context = flow.context();
    // Each text is laid out inside its own third, so its alignment works within that column: at a
    // width of 300 the columns start at 0, 100 and 200.
    const double third = flow.width() / 3;
    const TextStyle style = plainStyle(10, palette::darkText, true);
    TextStyle middleStyle = style;
    middleStyle.color = middleColor;
    const Box a = textBox(context, first, style, third);
    const Box b = textBox(context, middle, middleStyle, third, Align::Center);
    const Box c = textBox(context, last, style, third, Align::Trailing);
    // The line is as tall as its tallest text, so one that wraps in its third does not run into
    // whatever follows.
    const double height = std::max({a.height, b.height, c.height});
    // The boxes are captured by value, so painting does not depend on this function's locals.
    flow.piece(height, [a, b, c, third](Canvas& canvas, const QRectF& r) {
        a.paint(canvas, r.topLeft());
        b.paint(canvas, r.topLeft() + QPointF(third, 0));
        c.paint(canvas, r.topLeft() + QPointF(2 * third, 0));
    });
}

}  // namespace

QByteArray buildShiftReportPdf(const DocumentContext& context, const Shift& shift,
                               const std::optional<ShiftReportDetails>& details) {
    const textlayout::Labels& t = context.labels();
    const QDateTime& now = context.now();
    // The badge follows `status`, while the difference, the closing time and the computed duration
    // follow `closedAt`. Code that changes the state of a shift has to keep the two in step for
    // the report to agree with itself.
    const bool open = shift.status == QLatin1String("open");
    const PdfFrame frame = documentFrame(context, QStringLiteral("Shift Report"), t("doc_shift_report"),
                                         open ? t("doc_shift_open") : t("doc_shift_closed"),
                                         open ? palette::green.strong : palette::slate.strong);

    // The summary is read once; every figure below comes from it or from the shift.
    const std::optional<ShiftSummary> summary = shift.summary;
    // Worked out once, before drawing, so the cards and the drawer section print the same numbers.
    const ShiftFigures figures = shiftFigures(shift);
    // Once closed: the difference every form of the report prints (see ShiftFigures), else what is in
    // the register against the expected cash (minus the expected cash when nothing was counted).
    std::optional<double> cardDifference;
    // While the shift is open this stays empty, and the card shows a dash in slate.
    if (shift.closedAt)
        cardDifference = figures.difference.value_or(printedDifference(figures.inRegister, figures.expected));
    QString duration;
    if (summary) {
        // The summary's own duration wins over one computed from the two times.
        duration = durationText(summary->durationMinutes);
    } else {
        const QDateTime end = shift.closedAt.value_or(now);
        // An opening time later than the end would give negative seconds, so it is held at 0. The
        // division drops the started minute (3659 seconds make 60 minutes) and is done in 64 bits
        // before narrowing to int.
        duration = durationText(static_cast<int>(std::max<qint64>(0, shift.openedAt.secsTo(end)) / 60));
    }

    // The callback captures locals by reference, which holds because the finished bytes come back
    // from this very call. It changes nothing it captures: rows and sums are local to it, so each
    // run starts from the same values.
    return renderPdf(pageFormat(context.format()), frame, [&](Flow& flow) {
        infoBar(flow,
                {{t("doc_cashier").toUpper(),
                  shift.cashierName.value_or(QStringLiteral("User #") + QString::number(shift.userId)),
                  palette::indigo.strong},
                 {t("doc_opened").toUpper(), textlayout::dateTime(shift.openedAt), palette::blue.strong},
                 {t("doc_closed").toUpper(),
                  shift.closedAt ? textlayout::dateTime(*shift.closedAt) : QStringLiteral("Active"),
                  palette::slate.strong},
                 {t("doc_duration").toUpper(), duration, palette::violet.strong}});

        flow.space(kBlockGap);
        // An absent difference takes sign 0, the same slate as an exact match.
        const int sign = cardDifference ? differenceSign(*cardDifference) : 0;
        summaryCards(flow,
                     {{t("doc_in_register"), moneyDh(figures.inRegister), palette::indigo, {}},
                      {t("doc_expected_cash_card"),
                       moneyDh(figures.expected),
                       {palette::blue.strong, palette::indigo.tint},
                       {}},
                      {t("doc_total_sales_card"), moneyDh(figures.totalSales), palette::green,
                       QString::number(figures.orderCount) + QStringLiteral(" orders")},
                      {t("doc_difference_card"),
                       cardDifference ? textlayout::signedMoneyDh(*cardDifference) : QStringLiteral("—"),
                       differenceColor(sign),
                       {}}});

        // Without a summary there are no takings, expected cash or cheques to list, so the drawer
        // shows what the shift itself holds.
        if (!summary) {
            flow.space(kBlockGap);
            section(
                flow, t("doc_cash_drawer"), palette::green.strong,
                [&](Flow& body) {
                    std::vector<AmountRow> rows{
                        AmountRow::amount(t("doc_opening_amount"), moneyDh(shift.openingAmount))};
                    // The rule is added together with the counted cash, so it never closes the
                    // list with nothing under it.
                    if (shift.actualClosingAmount) {
                        rows.push_back(AmountRow::rule());
                        rows.push_back(AmountRow::amount(t("doc_actual_cash"),
                                                         moneyDh(*shift.actualClosingAmount), true));
                    }
                    amountRows(body, body.width(), rows);
                },
                8, 6);
        } else {
            // Takings by payment method, in the order the summary gives them, and their sum.
            flow.space(kBlockGap);
            std::vector<std::vector<Cell>> rows;
            // Added up from the rows being printed, not read from the summary, so the band agrees
            // with the table above it: 1200.00 in cash and 300.50 by card give 1500.50. With no
            // payment methods it stays 0.
            double collected = 0;
            for (const auto& [method, totals] : summary->ordersByPaymentMethod) {
                // The orders table below takes its tags from the same function, so a method keeps
                // one colour throughout the report.
                const PdfColor& color = salesMethodColor(method);
                rows.push_back({dotCell(method, cellStyle(palette::darkText, true), color.strong),
                                textCell(QStringLiteral("×") + QString::number(totals.count),
                                         cellStyle(color.strong, true)),
                                textCell(moneyDh(totals.total), cellStyle(palette::darkText, true))});
                collected += totals.total;
            }
            section(flow, t("doc_payment_methods"), palette::blue.strong, [&](Flow& body) {
                table(body,
                      {{t("doc_col_pm"), 3, Align::Leading},
                       {t("doc_qty"), 1.5, Align::Center},
                       {t("doc_total"), 2, Align::Trailing}},
                      rows);
            });
            flow.space(6);
            band(flow, t("doc_total_collected"), moneyDh(collected), palette::indigo.strong);

            flow.space(kBlockGap);
            section(
                flow, t("doc_cash_drawer"), palette::green.strong,
                [&](Flow& body) {
                    // Built as a ledger: opening amount, what came in, what went out, then the
                    // expected cash. A movement of zero or less gets no row, which keeps a quiet
                    // shift short.
                    std::vector<AmountRow> drawer{
                        AmountRow::amount(t("doc_opening_amount"), moneyDh(summary->openingAmount))};
                    if (summary->cashSales > 0) {
                        drawer.push_back(AmountRow::amount(t("doc_cash_sales"), moneyDh(summary->cashSales),
                                                           false, palette::green.strong));
                    }
                    if (summary->cashRefunds > 0) {
                        // The summary holds money taken out as a positive figure, and
                        // `minusMoneyDh` gives it the minus sign. Passing a negated value here
                        // would also fail the test above and drop the row.
                        drawer.push_back(AmountRow::amount(t("doc_cash_refunds"),
                                                           minusMoneyDh(summary->cashRefunds), false,
                                                           palette::red.strong));
                    }
                    if (summary->cashDrops > 0) {
                        drawer.push_back(AmountRow::amount(t("doc_cash_drops"),
                                                           minusMoneyDh(summary->cashDrops), false,
                                                           palette::amber.strong));
                    }
                    if (summary->cashPayouts > 0) {
                        drawer.push_back(AmountRow::amount(t("doc_cash_payouts"),
                                                           minusMoneyDh(summary->cashPayouts), false,
                                                           palette::amber.strong));
                    }
                    drawer.push_back(AmountRow::rule());
                    // Read from the summary, not summed from the rows above, so adding or hiding a
                    // row does not change it.
                    drawer.push_back(AmountRow::amount(t("doc_expected_cash"), moneyDh(summary->expectedCash),
                                                       true, palette::indigo.strong, palette::indigo.tint));
                    if (shift.actualClosingAmount) {
                        drawer.push_back(AmountRow::amount(t("doc_actual_cash_counted"),
                                                           moneyDh(*shift.actualClosingAmount), true));
                    }
                    // Uses the difference from the figures alone, without the fallback of the
                    // card. A closed shift that has none still shows a value in the card but gets
                    // no row here.
                    if (figures.difference) {
                        const PdfColor& color = differenceColor(differenceSign(*figures.difference));
                        drawer.push_back(AmountRow::rule());
                        drawer.push_back(AmountRow::amount(t("doc_difference"),
                                                           textlayout::signedMoneyDh(*figures.difference),
                                                           true, color.strong, color.tint));
                    }
                    amountRows(body, body.width(), drawer);
                },
                8, 6);

            // Takes the first method whose name matches; the payment table above lists them all.
            const auto cheque =
                std::find_if(summary->ordersByPaymentMethod.begin(), summary->ordersByPaymentMethod.end(),
                             [](const auto& entry) { return isCheque(entry.first); });
            if (cheque != summary->ordersByPaymentMethod.end()) {
                flow.space(kBlockGap);
                section(
                    flow, t("doc_cheque_details"), palette::amber.strong,
                    [&](Flow& body) {
                        threeTextLine(body, cheque->first,
                                      QStringLiteral("×") + QString::number(cheque->second.count),
                                      moneyDh(cheque->second.total), palette::amber.strong);
                    },
                    10, 8);
            }
        }

        // The check comes before the dereference, as a shift may have no notes.
        if (textlayout::present(shift.notes)) {
            flow.space(kBlockGap);
            notesBlock(flow, t("doc_notes").toUpper(), *shift.notes);
        }

        // Ends the drawing for a report without details. A section meant for every report has to
        // go above this line.
        if (!details) return;
        const std::vector<ShiftCashMovement>& cashTransactions = details->cashTransactions;
        const std::vector<Order>& orders = details->orders;
        const std::vector<std::vector<OrderItem>>& orderItems = details->orderItems;
        if (!cashTransactions.empty()) {
            flow.space(16);
            std::vector<std::vector<Cell>> rows;
            for (const ShiftCashMovement& movement : cashTransactions) {
                // The tag is built later by a callback, which needs its own copy because this
                // local ends with the iteration.
                const QString type = movement.type;
                // The amount is printed as stored; only the colour tells cash out from cash in.
                const QColor amountColor = takesCashOut(type) ? palette::red.strong : palette::green.strong;
                rows.push_back(
                    {boxCell([type](const LayoutContext& c) { return tag(c, type, movementColor(type)); }),
                     textCell(textlayout::present(movement.description) ? *movement.description
                                                                        : QStringLiteral("—"),
                              cellStyle(palette::slate.strong)),
                     textCell(moneyDh(movement.amount), cellStyle(amountColor, true)),
                     textCell(movement.createdAt.toString(kTimeFormat), cellStyle())});
            }
            const QString title = t("name_with_count", static_cast<qint64>(cashTransactions.size()))
                                      .arg(t("doc_cash_transactions"));
            section(flow, title, palette::violet.strong, [&](Flow& body) {
                table(body,
                      {{t("doc_col_type"), 1.5, Align::Leading},
                       {t("doc_col_description"), 3, Align::Leading},
                       {t("doc_col_amount"), 1.5, Align::Trailing},
                       {t("doc_col_time"), 1.2, Align::Trailing}},
                      rows);
            });
        }
        if (!orders.empty()) {
            flow.space(16);
            std::vector<std::vector<Cell>> rows;
            // Goes by index because an order and its lines are matched by position in two separate
            // lists.
            for (std::size_t i = 0; i < orders.size(); ++i) {
                const Order& order = orders[i];
                QString reference;
                if (order.reference) {
                    reference = *order.reference;
                } else {
                    // An order without a reference is shown by its id, 42 as "#42", and by a dash
                    // when it has neither.
                    reference =
                        order.id ? QStringLiteral("#") + QString::number(*order.id) : QStringLiteral("—");
                }
                std::vector<CellLine> lines{{reference, cellStyle(palette::indigo.strong, true)}};
                // The bound is tested before the access, since the list of lines may be shorter
                // than the orders. An order without lines keeps the reference alone in its cell.
                if (i < orderItems.size() && !orderItems[i].empty()) {
                    QStringList items;
                    for (const OrderItem& item : orderItems[i]) {
                        // Two products become one small line under the reference, such as "Coffee
                        // ×2, Tea ×1.5".
                        items << item.productName + QStringLiteral(" ×") + lineQuantity(item.quantity);
                    }
                    lines.push_back(
                        {items.join(QStringLiteral(", ")), smallCellStyle(palette::slate.strong)});
                }
                // Copied for the tag's callback, as with the movement type above.
                const QString method = order.paymentMethod;
                rows.push_back({linesCell(std::move(lines)), boxCell([method](const LayoutContext& c) {
                                    return tag(c, method, salesMethodColor(method));
                                }),
                                textCell(order.createdAt.toString(kTimeFormat), cellStyle()),
                                textCell(moneyDh(order.total), cellStyle(palette::darkText, true))});
            }
            //% "ORDERS DURING SHIFT (%n)"
            const QString title = t("printed_orders_during_shift", static_cast<qint64>(orders.size()));
            section(flow, title, palette::indigo.strong, [&](Flow& body) {
                table(body,
                      {{t("doc_col_ref"), 2, Align::Leading},
                       {t("doc_col_payment"), 1.5, Align::Leading},
                       {t("doc_col_time"), 1.5, Align::Center},
                       {t("doc_total"), 1.5, Align::Trailing}},
                      rows);
            });
        }
    });
}

QString pdfFileName(const Shift& shift) {
    QString number;
    if (shift.id) {
        number = QString::number(*shift.id);
    } else if (shift.remoteId) {
        number = QString::number(*shift.remoteId);
    } else {
        // Digits and a hyphen only, so the name holds no character a file system refuses. It is
        // exact to the minute: two shifts without ids opened within the same minute get the same
        // name.
        number = shift.openedAt.toString(QStringLiteral("yyyyMMdd-HHmm"));
    }
    return pdfFileName(PdfKind::ShiftReport, number);
}

}  // namespace kv
