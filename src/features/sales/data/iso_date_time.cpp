/*
 * Turns ISO-8601 text into a QDateTime in one pass from left to right. parseIsoDateTime puts a
 * Cursor over the text and hands it to readDate, readTime and readZone in that order; they share
 * its position, so each starts where the one before stopped. The first step that does not fit ends
 * the parse with no value. A zone makes the result UTC; without one it is local time.
 */
#include "features/sales/data/iso_date_time.h"

#include <QTimeZone>

namespace kv {
namespace {

// Reads the text from left to right; every step either takes what it expects or says no.
class Cursor {
public:
    explicit Cursor(QStringView text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool take(QChar c) {
        if (atEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    bool takeAny(std::initializer_list<char> choices, QChar* taken = nullptr) {
        if (atEnd()) return false;
        for (const char c : choices) {
            if (text_[pos_] == QLatin1Char(c)) {
                if (taken) *taken = text_[pos_];
                ++pos_;
                return true;
            }
        }
        return false;
    }
    // isDigit is also true for digits of other scripts; the ASCII test keeps them out, since
    // digits and fractionMs subtract '0' to get the value.
    bool nextIsDigit() const { return !atEnd() && text_[pos_].isDigit() && text_[pos_].unicode() < 128; }
    // Exactly `count` ASCII digits.
    std::optional<int> digits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            // Digits already taken are not given back, so a caller must give up after a failure
            // and not try another form.
            if (!nextIsDigit()) return std::nullopt;
            value = value * 10 + (text_[pos_++].unicode() - '0');
        }
        return value;
    }
    // One or more digits of a fraction, as milliseconds (truncated).
    std::optional<int> fractionMs() {
        if (!nextIsDigit()) return std::nullopt;
        int ms = 0;
        int taken = 0;
        while (nextIsDigit()) {
            const int digit = text_[pos_++].unicode() - '0';
            // Digits after the third are read but dropped: .1239 gives 123.
            if (taken < 3) ms = ms * 10 + digit;
            ++taken;
        }
        // Short fractions are scaled up: .5 leaves 5 after one digit and becomes 500.
        for (; taken < 3; ++taken) ms *= 10;
        return ms;
    }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

std::optional<QDate> readDate(Cursor& c) {
    const auto year = c.digits(4);
    if (!year) return std::nullopt;
    // The first dash decides the form: 2024-03-05 and 20240305 both read, 2024-0305 does not.
    const bool dashes = c.take(QLatin1Char('-'));
    const auto month = c.digits(2);
    if (!month || (dashes && !c.take(QLatin1Char('-')))) return std::nullopt;
    const auto day = c.digits(2);
    if (!day) return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QTime> readTime(Cursor& c) {
    const auto hour = c.digits(2);
    if (!hour) return std::nullopt;
    int minute = 0, second = 0, ms = 0;
    // Without a colon the minutes stay 0: T09 is 09:00, and in T0930 the 30 is left for readZone,
    // which refuses it.
    if (c.take(QLatin1Char(':'))) {
        const auto m = c.digits(2);
        if (!m) return std::nullopt;
        minute = *m;
        if (c.take(QLatin1Char(':'))) {
            const auto s = c.digits(2);
            if (!s) return std::nullopt;
            second = *s;
            if (c.takeAny({'.', ','})) {
                const auto f = c.fractionMs();
                if (!f) return std::nullopt;
                ms = *f;
            }
        }
    }
    if (*hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return QTime(*hour, minute, second, ms);
}

// The zone's offset from UTC in seconds; nothing when the text ends without one; fails (false) on a
// malformed one.
bool readZone(Cursor& c, std::optional<int>& offset) {
    // offset stays empty here, which parseIsoDateTime tells apart from the 0 of Z.
    if (c.atEnd()) return true;
    if (c.take(QLatin1Char('Z'))) {
        offset = 0;
        return true;
    }
    QChar sign;
    if (!c.takeAny({'+', '-'}, &sign)) return false;
    const auto hours = c.digits(2);
    if (!hours) return false;
    int minutes = 0;
    if (c.take(QLatin1Char(':'))) {
        const auto m = c.digits(2);
        if (!m) return false;
        minutes = *m;
    } else if (c.nextIsDigit()) {
        const auto m = c.digits(2);
        if (!m) return false;
        minutes = *m;
    }
    if (*hours > 23 || minutes > 59) return false;
    // +05:30 gives (5 * 60 + 30) * 60 = 19800, and -05:30 gives -19800.
    const int seconds = (*hours * 60 + minutes) * 60;
    offset = sign == QLatin1Char('-') ? -seconds : seconds;
    return true;
}

}  // namespace

std::optional<QDateTime> parseIsoDateTime(QStringView text) {
    Cursor c(text);
    const auto date = readDate(c);
    if (!date) return std::nullopt;
    QTime time(0, 0);
    std::optional<int> offset;
    if (!c.atEnd()) {
        if (!c.takeAny({'T', ' '})) return std::nullopt;
        const auto t = readTime(c);
        if (!t) return std::nullopt;
        time = *t;
        if (!readZone(c, offset)) return std::nullopt;
    }
    if (!c.atEnd()) return std::nullopt;
    if (!offset) return QDateTime(*date, time, Qt::LocalTime);
    // 14:00+02:00 comes back as 12:00 UTC.
    return QDateTime(*date, time, QTimeZone(*offset)).toUTC();
}

}  // namespace kv
