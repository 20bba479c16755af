/*
 * Lays the report figures out as fixed-width plain text for printing. Each report starts with the
 * same centred heading, then adds lines through a small writer that knows the width and collects
 * the text. The column count comes from the receipt format and is passed in, so the layout itself
 * does not depend on the printer.
 */
#include "features/reports/domain/report_texts.h"

#include "features/documents/domain/text/text_layout.h"

namespace kv {
namespace {

// Collects the lines of one report. The other methods build their text and hand it to line(), the
// one place that appends and adds the line feed, and returning the writer lets calls be chained.
class ReportWriter {
public:
    explicit ReportWriter(int width) : width_(width) {}
    ReportWriter& centered(const QString& text) { return line(reportCenter(text, width_)); }
    ReportWriter& twoCol(const QString& left, const QString& right) {
        return line(reportTwoCol(left, right, width_));
    }
    ReportWriter& rule() { return line(QString(width_, QLatin1Char('-'))); }
    ReportWriter& line(const QString& text) {
        text_ += text;
        text_ += QLatin1Char('\n');
        return *this;
    }
    QString text() const { return text_; }

private:
    int width_;
    QString text_;
};

QString dh(double amount) {
    return textlayout::moneyDh(amount);
}

ReportWriter titled(const char* title, const QString& branch, const QString& when, int width) {
    ReportWriter w(width);
    w.centered(QString::fromLatin1(title)).centered(branch).centered(when);
    return w;
}

}  // namespace

int reportLineWidth(ReceiptFormat format) {
    switch (format) {
        case ReceiptFormat::mm58:
            return 32;
        case ReceiptFormat::a4:
            return 80;
        case ReceiptFormat::mm80:
        case ReceiptFormat::a5:
            return 42;
    }
    return 42;
}

QString reportCenter(const QString& text, int width) {
    if (text.size() >= width) return text;
    // Integer division rounds the margin down: "SALES SUMMARY" has 13 characters, so on 32 columns
    // it gets 19 / 2 = 9 blanks before it.
    return QString((width - text.size()) / 2, QLatin1Char(' ')) + text;
}

QString reportTwoCol(const QString& left, const QString& right, int width) {
    // The gap can be negative when the two texts are wider than the line. On 32 columns, "Orders"
    // and "12" leave 32 - 6 - 2 = 24 blanks.
    const qsizetype gap = width - left.size() - right.size();
    if (gap > 1) return left + QString(gap, QLatin1Char(' ')) + right;
    return left + QLatin1Char(' ') + right;
}

QString salesSummaryText(const SalesSummary& s, const QString& branch, const QString& cashier,
                         const QDateTime& now, int width) {
    ReportWriter w = titled("SALES SUMMARY", branch, now.toString(QStringLiteral("yyyy-MM-dd HH:mm")), width);
    w.centered(QStringLiteral("Cashier: ") + cashier).rule();
    w.twoCol(QStringLiteral("Orders"), QString::number(s.orderCount))
        .twoCol(QStringLiteral("Total Revenue"), dh(s.revenue))
        .twoCol(QStringLiteral("Tax Collected"), dh(s.tax))
        .twoCol(QStringLiteral("Cash Due"), dh(s.cashDue))
        .rule();
    w.twoCol(QStringLiteral("Opening Amount"), dh(s.openingAmount));
    // The line is left out altogether when there is no expected cash, so that it isn't printed as
    // zero.
    if (s.expectedCash) w.twoCol(QStringLiteral("Expected Cash"), dh(*s.expectedCash));
    w.rule();
    return w.text();
}

QString customerDuesText(const CustomerDues& dues, const QString& branch, const QDate& today, int width) {
    ReportWriter w = titled("CUSTOMER DUES", branch, today.toString(QStringLiteral("yyyy-MM-dd")), width);
    w.rule();
    for (const CustomerDue& c : dues.owing) w.twoCol(c.name, dh(c.balance));
    w.rule();
    return w.text();
}

QString cashierReportText(const CashierFigures& cashiers, const QString& branch, const QDate& today,
                          int width) {
    ReportWriter w = titled("CASHIER REPORT", branch, today.toString(QStringLiteral("yyyy-MM-dd")), width);
    w.rule();
    // Uses the order of first sight, so the paper can list the cashiers in another order than the
    // ranking on the screen.
    for (const CashierStats& c : cashiers.byFirstSight) w.twoCol(c.name, dh(c.revenue));
    w.rule();
    return w.text();
}

}  // namespace kv
