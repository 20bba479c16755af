/*
 * Pads, cuts and joins strings into fixed-width lines, and turns amounts, quantities, rates and
 * dates into the text those lines carry. The free functions keep no state and build on each other:
 * columns and cells go through alignLeft, alignRight and cut, signed amounts through moneyDh.
 * TextWriter is what accumulates: its calls append one finished line and return the writer, so
 * they can be chained.
 */
#include "features/documents/domain/text/text_layout.h"

#include <cmath>
#include <cstdint>

#include "core/config/money_format.h"
#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/util/number_format.h"

namespace kv::textlayout {

QString center(const QString& text, int width) {
    if (text.size() >= width) return text.left(width);
    return QString((width - text.size()) / 2, QLatin1Char(' ')) + text;
}

QString row(const QString& label, const QString& value, int width) {
    // Signed, so texts that are together longer than the width give a negative number for the test
    // below. Width 32 with 20 and 12 characters leaves 0, and the joined line is 33 long.
    const qsizetype space = width - label.size() - value.size();
    if (space < 1) return label + QLatin1Char(' ') + value;
    return label + QString(space, QLatin1Char(' ')) + value;
}

QString alignRight(const QString& text, int width) {
    return text.rightJustified(width, QLatin1Char(' '));
}

QString alignLeft(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char(' '));
}

QString cut(const QString& text, int width) {
    return text.left(width);
}

QString rule(QChar ch, int width) {
    return QString(width, ch);
}

QString money(Money amount) {
    return formatMoney(amount);
}

QString money(double amount) {
    return formatMoney(amount);
}

QString money(const ExactAmount& price) {
    return money(price.toDouble());
}

QString moneyDh(Money amount) {
    return MoneyFormat::asPrinted()(amount);
}

QString moneyDh(double amount) {
    return MoneyFormat::asPrinted()(amount);
}

QString moneyDh(const ExactAmount& price) {
    return moneyDh(price.toDouble());
}

QString minusMoneyDh(Money amount) {
    return QLatin1Char('-') + moneyDh(amount);
}

QString minusMoneyDh(double amount) {
    return QLatin1Char('-') + moneyDh(amount);
}

QString signedMoneyDh(Money amount) {
    return amount.isNegative() ? moneyDh(amount) : QLatin1Char('+') + moneyDh(amount);
}

QString signedMoneyDh(double amount) {
    // The sign follows the printed figure: a difference that rounds to 0.00 is not a shortage.
    const QString text = moneyDh(amount);
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char('+') + text;
}

QString quantity(double value) {
    // fmod keeps the sign, but -0.0 equals 0, so -1 still counts as whole; 2.5 leaves 0.5 and
    // prints "2.50".
    return formatFixed(value, std::fmod(value, 1.0) == 0 ? 0 : 2);
}

QString percent(double rate) {
    // Truncated first, so that the formatter has no fraction left to round up.
    return formatFixed(std::trunc(rate), 0) + QLatin1Char('%');
}

QString date(const QDateTime& value) {
    return value.toString(QStringLiteral("dd/MM/yyyy"));
}

QString dateTime(const QDateTime& value) {
    return value.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString columns3(const QString& first, const QString& middle, const QString& last, int width) {
    const int firstWidth = static_cast<int>(std::lround(width * 0.45));
    const int middleWidth = static_cast<int>(std::lround((width - firstWidth - last.size()) / 2.0));
    const QString firstColumn =
        first.size() <= firstWidth - 1 ? alignLeft(first, firstWidth) : cut(first, firstWidth - 1);
    // The last column takes what the two rounded widths leave, so the widths add up: 42 with a
    // last text of 9 gives 19, 7 and 16.
    return firstColumn + alignRight(middle, middleWidth) + alignRight(last, width - firstWidth - middleWidth);
}

namespace {

// Unlike center, this fills behind the text too, so the next cell starts in its place: 5
// characters in a cell of 10 get 2 spaces in front and 3 behind.
QString inCell(const QString& text, int cellWidth) {
    if (text.size() >= cellWidth) return cut(text, cellWidth);
    return alignLeft(QString((cellWidth - text.size()) / 2, QLatin1Char(' ')) + text, cellWidth);
}

}  // namespace

QStringList cellStrip(const std::vector<Cell>& cells, int width) {
    // Guards the division below and still gives two lines.
    if (cells.empty()) return {QString(), QString()};
    // Whole division: 4 cells across 42 are 10 wide each, and the strip ends at 40.
    const int cellWidth = width / static_cast<int>(cells.size());
    QString labels;
    QString values;
    for (const Cell& cell : cells) {
        labels += inCell(cell.label, cellWidth);
        values += inCell(cell.value, cellWidth);
    }
    return {labels, values};
}

QStringList wrapWords(const QString& text, int width) {
    const QStringList words = text.split(QLatin1Char(' '));
    QStringList lines;
    // split gives at least one part, even for an empty text, so front() is valid.
    QString current = words.front();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        // The 1 is the joining space.
        if (current.size() + 1 + word.size() <= width) {
            current += QLatin1Char(' ') + word;
        } else {
            lines << current;
            current = word;
        }
    }
    // An empty text gives an empty list, not one blank line.
    if (!current.isEmpty()) lines << current;
    return lines;
}

QString Labels::operator()(std::string_view key) const {
    return AppTranslations::tr(key, language_);
}

QString Labels::operator()(std::string_view key, qint64 count) const {
    return AppTranslations::tr(key, language_, count);
}

TextWriter& TextWriter::line(const QString& text) {
    text_ += text;
    text_ += QLatin1Char('\n');
    return *this;
}

}  // namespace kv::textlayout
