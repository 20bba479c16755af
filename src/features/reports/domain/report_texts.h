#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "features/device/hardware/receipt_format.h"
#include "features/reports/data/report_reads.h"

namespace kv {

// The plain-text reports printed on the receipt printer. Widths count characters; every line ends
// with a line feed; amounts are written with two decimals and " DH".

// The columns of a report on the receipt format: 32 on 58 mm, 80 on A4, 42 on 80 mm and on A5.
int reportLineWidth(ReceiptFormat format);

// The text preceded by (width − length) ÷ 2 blanks, nothing after it; a text as long as the width or
// longer stays as it is, never cut (a long branch name stands on its own line).
QString reportCenter(const QString& text, int width);
// Left and right text `width` wide with blanks between; when fewer than two blanks would be left,
// one blank between them and the line runs long (nothing cut or wrapped).
QString reportTwoCol(const QString& left, const QString& right, int width);

// "SALES SUMMARY": branch, date and time (`now`, "yyyy-MM-dd HH:mm"), cashier, the order figures and
// the cash figures; the expected cash only when the summary has it (the shift period).
QString salesSummaryText(const SalesSummary& summary, const QString& branch, const QString& cashier,
                         const QDateTime& now, int width);
// "CUSTOMER DUES": branch, date, each owing customer in list order with the balance.
QString customerDuesText(const CustomerDues& dues, const QString& branch, const QDate& today, int width);
// "CASHIER REPORT": branch, date, each cashier in order of first sight with the revenue.
QString cashierReportText(const CashierFigures& cashiers, const QString& branch, const QDate& today,
                          int width);

}  // namespace kv
