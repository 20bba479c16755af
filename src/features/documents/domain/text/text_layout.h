#pragma once

// The fixed-width text conventions shared by every printed document: widths count UTF-16 code
// units, nothing is reordered for right-to-left text, every line ends with "\n" (the last one too).

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/money/exact_amount.h"
#include "core/money/money.h"

namespace kv::textlayout {

// Columns of each paper.
inline constexpr int kRoll58 = 32;
inline constexpr int kRoll80 = 42;
inline constexpr int kA4 = 80;
inline constexpr int kA5 = 64;

// The text centred in `width`: (width − length) ÷ 2 spaces in front (rounded down) and nothing
// behind; a text as long as the width or longer is cut to it. An empty text gives width ÷ 2 spaces.
QString center(const QString& text, int width);

// Label at the left, value at the right of exactly `width` columns; when they do not both fit with
// a space between them they are joined by one space and the line runs long (nothing is cut).
QString row(const QString& label, const QString& value, int width);

// Table fields: filled with spaces up to `width` on the left (right-aligned) or on the right
// (left-aligned). A longer text is kept whole and pushes the rest of the line.
QString alignRight(const QString& text, int width);
QString alignLeft(const QString& text, int width);
// The first `width` characters of the text.
QString cut(const QString& text, int width);

// `ch` repeated across the width: "-" for separators, "=" for the frames of titles and totals.
QString rule(QChar ch, int width);

// Two decimals, a leading "-" for negatives, no grouping, by the one money formatter (formatMoney).
// An amount held as a double is rounded to the cent as Money reads it (2.675 gives 2.68, as the cart
// gave it); "NaN" for a value that is not a number.
QString money(Money amount);
QString money(double amount);
// A price with more than cents (a unit price or cost) is printed as the double it is written as on
// the wire: 8.325 gives 8.33.
QString money(const ExactAmount& price);
// The same followed by " DH": documents print that currency whatever the settings hold.
QString moneyDh(Money amount);
QString moneyDh(double amount);
QString moneyDh(const ExactAmount& price);
// "-" and the amount with " DH": a discount, refund, drop or payout taken off.
QString minusMoneyDh(Money amount);
QString minusMoneyDh(double amount);
// The amount with " DH" and a "+" in front unless it prints negative (so 0 and -0.001 give +0.00 DH).
QString signedMoneyDh(Money amount);
QString signedMoneyDh(double amount);

// A whole quantity without decimals ("2", "-1"), any other with two ("0.50").
QString quantity(double value);
// A rate's integer part (cut toward zero) and "%": 20 gives "20%", 5.5 gives "5%".
QString percent(double rate);

// "dd/MM/yyyy" and "dd/MM/yyyy HH:mm" of the date-time as it is held (no change of time zone).
QString date(const QDateTime& value);
QString dateTime(const QDateTime& value);

// One line of three columns in `width`: the first 45 % wide (filled on the right, or cut one short
// of its width), the middle right-aligned in half of what the last text leaves, the last
// right-aligned to end at the width. W = 80 and a last text of 9 characters give 36, 18 and 26.
QString columns3(const QString& first, const QString& middle, const QString& last, int width);

// A strip of equal cells across `width` (width ÷ cells wide): one line of the labels and one of the
// values, each centred in its cell and cut to it.
struct Cell {
    QString label;
    QString value;
};
QStringList cellStrip(const std::vector<Cell>& cells, int width);

// Words split at every single space, joined back one space apart into lines of at most `width`;
// a word longer than the width stands alone on its line, uncut.
QStringList wrapWords(const QString& text, int width);

// The merchant's header lines, from the receipt settings.
struct Merchant {
    QString name;
    QString address;
    QString phone;
};

// The texts of a document's labels ("doc_" keys; the print preview's title), all in the document's own
// language. A literal key is written as a call, t("doc_total"), which the translation extraction reads.
class Labels {
public:
    explicit Labels(const QString& languageCode) : language_(languageCode.toStdString()) {}
    QString operator()(std::string_view key) const;
    // A label with plural forms: `%n` in the form of the count, in the document's language.
    QString operator()(std::string_view key, qint64 count) const;

private:
    std::string language_;
};

// Collects the lines of one text of a fixed width.
class TextWriter {
public:
    explicit TextWriter(int width) : width_(width) {}

    int width() const { return width_; }
    TextWriter& line(const QString& text);
    TextWriter& blank() { return line({}); }
    TextWriter& centered(const QString& text) { return line(center(text, width_)); }
    TextWriter& row(const QString& label, const QString& value) {
        return line(textlayout::row(label, value, width_));
    }
    TextWriter& rule(QChar ch) { return line(textlayout::rule(ch, width_)); }

    QString text() const { return text_; }

private:
    int width_;
    QString text_;
};

// True when an optional text is there and not empty.
inline bool present(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

}  // namespace kv::textlayout
