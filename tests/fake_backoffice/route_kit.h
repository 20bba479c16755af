#pragma once

// What the route files share: times, amounts, the id forms of paths, the error replies and the
// checks of request fields, with the server's own messages.

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "fake_back_office.h"

namespace kv::fake {

using Args = FakeBackOffice::Args;

// Now in UTC as ISO-8601 text with milliseconds ("2026-03-01T08:00:00.000Z").
std::string nowIso();
// Today's date in local time ("2026-03-01").
std::string todayText();
// An amount in whole cents, halves away from zero.
double cents(double amount);

// The id forms of paths. Integer ids are written in decimal digits alone, without sign, blanks or
// leading zeros, and fit in 64 bits; text ids are UUIDs in their 36-character form. Anything else
// names no record.
std::optional<long long> integerIdOf(const QString& text);
bool isTextId(const QString& text);

// How an endpoint answers: in the envelope (success, data, message) or, for purchasing, with the
// record alone under "data".
enum class Shape { envelope, plain };

// {"success": true, "data": data} (with "message" when given), or {"data": data}.
FakeReply okReply(Shape shape, const Json& data, const QString& message = {});
// A list answered as it is asked: the whole list when the request names no page (as okReply does),
// else one page of it. A page is asked with "page" (from 1) and "per_page" (1 to kMaxPerPage,
// kPerPage when not given) in the query; its reply carries the page's records under "data" and
// "meta": {"current_page", "per_page", "last_page", "total"} (a page past the last is empty). A page
// or a size that is not such a whole number gets 422 with its field's message.
inline constexpr long long kPerPage = 50;
inline constexpr long long kMaxPerPage = 1000;
FakeReply listReply(Shape shape, const RecordedRequest& request, const Json& records);
// 422 with the field errors: {"success": false, "message": ..., "errors": {field: [messages]}}
// ("success" only in the envelope).
FakeReply invalid(const Json& errors, Shape shape = Shape::envelope);
// 404 "<what> not found."
FakeReply notFound(const QString& what, Shape shape = Shape::envelope);
// Another refusal (403 for what the caller may not do, 422 for what the record's state forbids).
FakeReply refused(int status, const QString& message, Shape shape = Shape::envelope);

// The request's JSON body as an object; an empty object when it is anything else.
Json bodyOf(const RecordedRequest& request);

// Checks of request fields, collecting one message per field (the first rule a field breaks), in the
// server's words: "The name field is required.", "The price must be a number.", ...
// A type rule passes a field that is absent and, unless told otherwise, one that is null.
class Rules {
public:
    enum class Null { allowed, refused };

    // `prefix` names nested fields in the messages and errors, as "items.0.".
    explicit Rules(const Json& fields, std::string prefix = {});

    Rules& required(const std::string& key);
    Rules& text(const std::string& key, Null null = Null::allowed);
    // A number; `min` when given is the least value allowed (or the bound it must exceed).
    Rules& number(const std::string& key, Null null = Null::allowed, std::optional<double> min = {},
                  bool aboveMin = false);
    Rules& integer(const std::string& key, Null null = Null::allowed);
    Rules& boolean(const std::string& key, Null null = Null::allowed);
    Rules& oneOf(const std::string& key, const std::vector<std::string>& words);
    // A calendar date "YYYY-MM-DD".
    Rules& date(const std::string& key);
    // ISO-8601: a date alone, or a date and time with an optional fraction, "Z" or offset.
    Rules& dateTime(const std::string& key);
    // A text or an object of texts (a name per language).
    Rules& textOrTexts(const std::string& key, Null null = Null::allowed);
    // A rule of the caller's own: the field's message when the check fails.
    Rules& check(const std::string& key, bool ok, const std::string& message);
    // "The selected <field> is invalid." when the check fails.
    Rules& exists(const std::string& key, bool ok);
    Rules& merge(const Rules& nested);

    bool passed() const { return errors_.empty(); }
    bool failed(const std::string& key) const { return errors_.contains(prefix_ + key); }
    const Json& errors() const { return errors_; }
    // Whether the field is there and not null.
    bool given(const std::string& key) const;
    // The field's name in messages: "category_id" reads "category id", "supplierId" "supplier id".
    std::string label(const std::string& key) const;

private:
    bool open(const std::string& key) const;  // present, and no message for it yet
    void add(const std::string& key, const std::string& message);

    const Json& fields_;
    std::string prefix_;
    Json errors_ = Json::object();
};

// A record's name for documents: a text as it is, a name per language in English, else its first
// language; empty text otherwise.
std::string displayName(const Json& names);

// The "payment_details" of a pushed order as an object (the terminal may send them as JSON text);
// an empty object when there are none.
Json paymentDetailsOf(const Json& order);

// The "items" of a document request to check line by line: nothing when the request sends none, or
// when they are not a list of at least one line (the message is then added under "items").
const Json* itemsToCheck(const Json& fields, Rules& rules);

// Whether a text is a valid ISO-8601 date or date-time (see Rules::dateTime).
bool isIsoDateTime(const std::string& text);

}  // namespace kv::fake
