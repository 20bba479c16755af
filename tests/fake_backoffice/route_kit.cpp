/*
 * Builds the replies that endpoints send and judges the fields, ids and dates that requests carry.
 * A Rules object keeps a reference to the request's fields and gathers messages in one JSON
 * object, keyed by prefix and field name. Its rules return the object itself so that calls chain,
 * and the first message for a field stands. A caller runs its rules, asks passed() and hands
 * errors() to invalid() for a 422. listReply takes that same path for its paging parameters before
 * it cuts a page out of the records.
 */
#include "route_kit.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kv::fake {

std::string nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

std::string todayText() {
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

double cents(double amount) {
    // Scales, rounds to a whole number and scales back: 0.125 becomes 12.5, then 13, then 0.13.
    return std::round(amount * 100.0) / 100.0;
}

std::optional<long long> integerIdOf(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,18}$"));
    // Nineteen digits is the length of the largest 64-bit value, but not every 19-digit number
    // fits: 9999999999999999999 matches here and is refused by `ok` below.
    if (!digits.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const long long id = text.toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

bool isTextId(const QString& text) {
    // Hex digits match in lower case only, so the same UUID in capitals is no text id.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return uuid.match(text).hasMatch();
}

FakeReply okReply(Shape shape, const Json& data, const QString& message) {
    if (shape == Shape::envelope) return FakeReply::ok(data, message);
    // The plain shape has no place for a message, so `message` is dropped here.
    return FakeReply::json(Json{{"data", data}});
}

FakeReply listReply(Shape shape, const RecordedRequest& request, const Json& records) {
    const QUrlQuery& query = request.query;
    if (!query.hasQueryItem(QStringLiteral("page")) && !query.hasQueryItem(QStringLiteral("per_page")))
        return okReply(shape, records);
    // Eighteen digits always fit in a long long, so the conversion below cannot overflow. The
    // minus sign is let in so that -1 gets the range message rather than the one about integers.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,18}$"));
    Json fields = Json::object();
    for (const char* key : {"page", "per_page"}) {
        if (!query.hasQueryItem(QString::fromLatin1(key))) continue;
        const QString text = query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
        // Text that is not a whole number stays a string, which makes the integer rule below
        // refuse it; an empty "page=" ends the same way.
        fields[key] = whole.match(text).hasMatch() ? Json(text.toLongLong()) : Json(text.toStdString());
    }
    Rules rules(fields);
    rules.integer("page", Rules::Null::refused).integer("per_page", Rules::Null::refused);
    // Reading a string as a number would throw, so a failed field is not read. The 0 only fills
    // the variable: the function returns at the passed() test before any paging is done with it.
    const long long page = rules.failed("page") ? 0 : fields.value("page", 1LL);
    const long long perPage = rules.failed("per_page") ? 0 : fields.value("per_page", kPerPage);
    if (!rules.failed("page")) rules.check("page", page >= 1, "The page must be at least 1.");
    if (!rules.failed("per_page")) {
        rules.check("per_page", perPage >= 1 && perPage <= kMaxPerPage,
                    "The per page must be between 1 and " + std::to_string(kMaxPerPage) + ".");
    }
    if (!rules.passed()) return invalid(rules.errors(), shape);

    const auto total = static_cast<long long>(records.size());
    // Division rounded up: 101 records at 50 a page give 150 / 50 = 3 pages. An empty list gives
    // 0, raised to 1 so that page 1 is there.
    const long long lastPage = std::max(1LL, (total + perPage - 1) / perPage);
    Json data = Json::array();
    // Besides leaving later pages empty, this test bounds the product below, which an 18-digit
    // page number could otherwise overflow. For page 3 of 101 records at 50, `first` is 100 and
    // `end` is 101.
    if (page <= lastPage) {
        const long long first = (page - 1) * perPage;
        const long long end = std::min(total, first + perPage);
        for (long long i = first; i < end; ++i) data.push_back(records[static_cast<std::size_t>(i)]);
    }
    Json body = Json::object();
    if (shape == Shape::envelope) body["success"] = true;
    body["data"] = std::move(data);
    body["meta"] =
        Json{{"current_page", page}, {"per_page", perPage}, {"last_page", lastPage}, {"total", total}};
    return FakeReply::json(body);
}

FakeReply invalid(const Json& errors, Shape shape) {
    Json body = Json::object();
    if (shape == Shape::envelope) body["success"] = false;
    body["message"] = "The given data was invalid.";
    body["errors"] = errors;
    return FakeReply::json(body, 422);
}

FakeReply notFound(const QString& what, Shape shape) {
    return refused(404, QStringLiteral("%1 not found.").arg(what), shape);
}

FakeReply refused(int status, const QString& message, Shape shape) {
    if (shape == Shape::envelope) return FakeReply::error(status, message);
    return FakeReply::json(Json{{"message", message.toStdString()}}, status);
}

Json bodyOf(const RecordedRequest& request) {
    Json body = request.json();
    return body.is_object() ? body : Json::object();
}

std::string displayName(const Json& names) {
    if (names.is_string()) return names.get<std::string>();
    // The empty test has to precede begin() below, since an empty object has no first entry to
    // read.
    if (!names.is_object() || names.empty()) return {};
    if (names.contains("en") && names["en"].is_string()) return names["en"].get<std::string>();
    // Reached when "en" is absent or not a text. One entry is tried, the first in the object's own
    // order, and a value there that is not a text gives empty text.
    const Json& first = names.begin().value();
    return first.is_string() ? first.get<std::string>() : std::string();
}

// `order` must be a JSON object, as value() throws on other kinds. Text that does not parse to an
// object is treated like missing details.
Json paymentDetailsOf(const Json& order) {
    const Json details = order.value("payment_details", Json());
    if (details.is_object()) return details;
    if (details.is_string()) {
        Json parsed = parseJsonOrDiscarded(details.get<std::string>());
        if (parsed.is_object()) return parsed;
    }
    return Json::object();
}

// The pointer leads into `fields`, which must outlive its use. A null result has two meanings,
// told apart by `rules`: an absent "items" adds no message, while null, an empty list or another
// kind does.
const Json* itemsToCheck(const Json& fields, Rules& rules) {
    if (!fields.contains("items")) return nullptr;
    const Json& items = fields["items"];
    if (!items.is_array() || items.empty()) {
        rules.check("items", false, "The items must be a list of at least one line.");
        return nullptr;
    }
    return &items;
}

bool isIsoDateTime(const std::string& text) {
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?(?:Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const auto match = form.match(QString::fromStdString(text));
    if (!match.hasMatch()) return false;
    // The pattern checks digits only, so 2026-02-30 gets this far and is refused by the calendar.
    if (!QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid()) {
        return false;
    }
    // Group 4 is the hour; when it is empty the text is a date alone and there is no time to
    // check.
    if (match.captured(4).isEmpty()) return true;
    const int seconds = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    return match.captured(4).toInt() < 24 && match.captured(5).toInt() < 60 && seconds < 60;
}

// Only a reference to `fields` is kept, so the JSON must live as long as the rules do.
Rules::Rules(const Json& fields, std::string prefix) : fields_(fields), prefix_(std::move(prefix)) {}

std::string Rules::label(const std::string& key) const {
    std::string out;
    for (const char c : prefix_ + key) {
        if (c == '_') {
            out += ' ';
        } else if (c >= 'A' && c <= 'Z') {
            out += ' ';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

bool Rules::given(const std::string& key) const {
    // The order matters: operator[] on a const object is undefined for a missing key, so
    // contains() must come first.
    return fields_.is_object() && fields_.contains(key) && !fields_[key].is_null();
}

// Unlike given(), this accepts null, which leaves each type rule to judge it by its `Null`
// argument. An absent field is not open, so type rules pass it and presence is left to required().
bool Rules::open(const std::string& key) const {
    return fields_.is_object() && fields_.contains(key) && !errors_.contains(prefix_ + key);
}

// The first message stays, so the order of the calls in a chain decides which one the client sees.
void Rules::add(const std::string& key, const std::string& message) {
    if (!errors_.contains(prefix_ + key)) errors_[prefix_ + key] = Json::array({message});
}

Rules& Rules::required(const std::string& key) {
    // Null, "", {} and [] count as blank just like an absent field; 0 and false do not.
    const bool blank = !given(key) || (fields_[key].is_string() && fields_[key].get<std::string>().empty()) ||
                       (fields_[key].is_object() && fields_[key].empty()) ||
                       (fields_[key].is_array() && fields_[key].empty());
    if (blank) add(key, "The " + label(key) + " field is required.");
    return *this;
}

Rules& Rules::text(const std::string& key, Null null) {
    if (!open(key)) return *this;
    const Json& v = fields_[key];
    if (!v.is_string() && !(v.is_null() && null == Null::allowed))
        add(key, "The " + label(key) + " must be a string.");
    return *this;
}

Rules& Rules::number(const std::string& key, Null null, std::optional<double> min, bool aboveMin) {
    if (!open(key)) return *this;
    const Json& v = fields_[key];
    if (v.is_null() && null == Null::allowed) return *this;
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        add(key, "The " + label(key) + " must be a number.");
        return *this;
    }
    const double value = v.get<double>();
    const QString bound = QString::number(min.value_or(0));
    // With a bound of 0, a value of 0 fails here when `aboveMin` is set; without it 0 passes and
    // -1 gets the "at least" message.
    if (min && aboveMin && !(value > *min)) {
        add(key, "The " + label(key) + " must be greater than " + bound.toStdString() + ".");
    } else if (min && !aboveMin && value < *min) {
        add(key, "The " + label(key) + " must be at least " + bound.toStdString() + ".");
    }
    return *this;
}

Rules& Rules::integer(const std::string& key, Null null) {
    if (!open(key)) return *this;
    const Json& v = fields_[key];
    // The stored JSON type decides, not the value: 5.0 is held as a floating-point number and is
    // refused, as is "5".
    if (!v.is_number_integer() && !(v.is_null() && null == Null::allowed)) {
        add(key, "The " + label(key) + " must be an integer.");
    }
    return *this;
}

Rules& Rules::boolean(const std::string& key, Null null) {
    if (!open(key)) return *this;
    const Json& v = fields_[key];
    if (!v.is_boolean() && !(v.is_null() && null == Null::allowed)) {
        add(key, "The " + label(key) + " field must be true or false.");
    }
    return *this;
}

Rules& Rules::oneOf(const std::string& key, const std::vector<std::string>& words) {
    // Null passes like an absent field, and there is no `Null` argument to change that; required()
    // has to be called first where a value is needed.
    if (!given(key) || errors_.contains(prefix_ + key)) return *this;
    const Json& v = fields_[key];
    bool known = false;
    for (const auto& word : words) known = known || (v.is_string() && v.get<std::string>() == word);
    if (!known) add(key, "The selected " + label(key) + " is invalid.");
    return *this;
}

Rules& Rules::date(const std::string& key) {
    if (!given(key) || errors_.contains(prefix_ + key)) return *this;
    const Json& v = fields_[key];
    // The length test keeps out a date with a time after it, which the ISO parser alone could
    // accept.
    const bool ok = v.is_string() && v.get<std::string>().size() == 10 &&
                    QDate::fromString(QString::fromStdString(v.get<std::string>()), Qt::ISODate).isValid();
    if (!ok) add(key, "The " + label(key) + " is not a valid date.");
    return *this;
}

Rules& Rules::dateTime(const std::string& key) {
    if (!given(key) || errors_.contains(prefix_ + key)) return *this;
    const Json& v = fields_[key];
    if (!v.is_string() || !isIsoDateTime(v.get<std::string>()))
        add(key, "The " + label(key) + " is not a valid date.");
    return *this;
}

Rules& Rules::textOrTexts(const std::string& key, Null null) {
    if (!open(key)) return *this;
    const Json& v = fields_[key];
    bool ok = v.is_string() || (v.is_null() && null == Null::allowed);
    if (v.is_object()) {
        // An empty object passes, as the loop finds nothing to refuse; a single language whose
        // value is not a text fails the whole field.
        ok = true;
        for (const auto& [language, text] : v.items()) ok = ok && text.is_string();
    }
    if (!ok) add(key, "The " + label(key) + " must be a string.");
    return *this;
}

// Presence is not looked at here, so the caller's `ok` must already allow for an absent field.
Rules& Rules::check(const std::string& key, bool ok, const std::string& message) {
    if (!ok) add(key, message);
    return *this;
}

Rules& Rules::exists(const std::string& key, bool ok) {
    if (!ok) add(key, "The selected " + label(key) + " is invalid.");
    return *this;
}

Rules& Rules::merge(const Rules& nested) {
    for (const auto& [key, messages] : nested.errors_.items()) {
        // Keys of `nested` already carry its own prefix, such as "items.0.price", and are copied
        // as they are. A message already held for the same key is kept.
        if (!errors_.contains(key)) errors_[key] = messages;
    }
    return *this;
}

}  // namespace kv::fake
