/*
 * Turns a date-time text into a QDateTime in one pass from left to right, with the same code for
 * UTF-16 and UTF-8. The date is read first, then an optional time, then an optional zone, each
 * reader moving one shared cursor on. A reader that fails may leave the cursor part way through,
 * so its caller gives up the whole text instead of trying another form.
 */
#include "features/sales/domain/entities/iso_date_time.h"

#include <QTimeZone>

#include <type_traits>

namespace kv {
namespace {

// Reads the text from left to right; every step either takes what it expects or says no. Only
// ASCII is ever taken, so UTF-16 and UTF-8 texts read alike (a byte of a longer UTF-8 character is
// never ASCII).
template <class Char>
class Cursor {
public:
    Cursor(const Char* text, std::size_t size) : text_(text), size_(size) {}

    bool atEnd() const { return pos_ == size_; }
    // A character that does not match is left in place, which lets callers use this to test for
    // optional separators.
    bool take(char c) {
        if (atEnd() || code(pos_) != static_cast<unsigned>(c)) return false;
        ++pos_;
        return true;
    }
    bool takeAny(std::initializer_list<char> choices, char* taken = nullptr) {
        if (atEnd()) return false;
        for (const char c : choices) {
            if (code(pos_) == static_cast<unsigned>(c)) {
                if (taken) *taken = c;
                ++pos_;
                return true;
            }
        }
        return false;
    }
    bool nextIsDigit() const { return !atEnd() && code(pos_) >= '0' && code(pos_) <= '9'; }
    // Exactly `count` ASCII digits.
    std::optional<int> digits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!nextIsDigit()) return std::nullopt;
            value = value * 10 + static_cast<int>(code(pos_++) - '0');
        }
        return value;
    }
    // One or more digits of a fraction, as milliseconds (truncated).
    std::optional<int> fractionMs() {
        if (!nextIsDigit()) return std::nullopt;
        int ms = 0;
        int taken = 0;
        while (nextIsDigit()) {
            const int digit = static_cast<int>(code(pos_++) - '0');
            // Digits after the third are consumed but not counted, so a long fraction cannot
            // overflow: "1239" gives 123, while "5" is padded to 500 below.
            if (taken < 3) ms = ms * 10 + digit;
            ++taken;
        }
        for (; taken < 3; ++taken) ms *= 10;
        return ms;
    }

private:
    // Going through the unsigned type keeps a byte above 127 in the range 128 to 255, even where
    // char is signed.
    unsigned code(std::size_t at) const { return static_cast<std::make_unsigned_t<Char>>(text_[at]); }

    // Only borrowed: the caller's text must outlive the cursor.
    const Char* text_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

template <class Char>
std::optional<QDate> readDate(Cursor<Char>& c) {
    const auto year = c.digits(4);
    if (!year) return std::nullopt;
    const bool dashes = c.take('-');
    const auto month = c.digits(2);
    // The first dash decides for both: "2026-0305" is refused here, and "202603-05" fails when the
    // day's digits meet the dash.
    if (!month || (dashes && !c.take('-'))) return std::nullopt;
    const auto day = c.digits(2);
    if (!day) return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

template <class Char>
std::optional<QTime> readTime(Cursor<Char>& c) {
    const auto hour = c.digits(2);
    if (!hour) return std::nullopt;
    int minute = 0, second = 0, ms = 0;
    // Minutes need the colon: in "1430" the hour takes 14, and readZone then refuses the 3.
    if (c.take(':')) {
        const auto m = c.digits(2);
        if (!m) return std::nullopt;
        minute = *m;
        if (c.take(':')) {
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
    // Digits alone allow up to 99, so the ranges are checked here; 24:00 and a second of 60 are
    // refused.
    if (*hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return QTime(*hour, minute, second, ms);
}

// The zone's offset from UTC in seconds; nothing when the text ends without one; fails (false) on a
// malformed one.
template <class Char>
bool readZone(Cursor<Char>& c, std::optional<int>& offset) {
    // Success with `offset` left empty is how parse learns that the text names no zone.
    if (c.atEnd()) return true;
    if (c.take('Z')) {
        offset = 0;
        return true;
    }
    char sign = 0;
    if (!c.takeAny({'+', '-'}, &sign)) return false;
    const auto hours = c.digits(2);
    if (!hours) return false;
    int minutes = 0;
    if (c.take(':')) {
        const auto m = c.digits(2);
        if (!m) return false;
        minutes = *m;
    } else if (c.nextIsDigit()) {
        const auto m = c.digits(2);
        if (!m) return false;
        minutes = *m;
    }
    if (*hours > 23 || minutes > 59) return false;
    // For "-05:30" this is (5 × 60 + 30) × 60 = 19800, stored as -19800.
    const int seconds = (*hours * 60 + minutes) * 60;
    offset = sign == '-' ? -seconds : seconds;
    return true;
}

template <class Char>
std::optional<QDateTime> parse(Cursor<Char> c) {
    const auto date = readDate(c);
    if (!date) return std::nullopt;
    QTime time(0, 0);
    std::optional<int> offset;
    if (!c.atEnd()) {
        // Once something follows the date, a time is required: "2026-03-05T" fails for want of an
        // hour.
        if (!c.takeAny({'T', ' '})) return std::nullopt;
        const auto t = readTime(c);
        if (!t) return std::nullopt;
        time = *t;
        if (!readZone(c, offset)) return std::nullopt;
    }
    if (!c.atEnd()) return std::nullopt;
    // Without a zone the clock reading is kept as local time; with one, "10:00+02:00" becomes
    // 08:00 UTC.
    if (!offset) return QDateTime(*date, time, Qt::LocalTime);
    return QDateTime(*date, time, QTimeZone(*offset)).toUTC();
}

}  // namespace

std::optional<QDateTime> parseIsoDateTime(QStringView text) {
    return parse(Cursor<char16_t>(text.utf16(), static_cast<std::size_t>(text.size())));
}

std::optional<QDateTime> parseIsoDateTime(std::string_view utf8) {
    return parse(Cursor<char>(utf8.data(), utf8.size()));
}

}  // namespace kv
