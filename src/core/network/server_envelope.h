#pragma once

#include <QString>

#include "core/errors/error.h"
#include "core/json/json.h"

namespace kv {

// The reply of a back-office endpoint that has the envelope {"success": true, "data": ...}, with
// "message" explaining a refusal. A reply counts as successful only when "success" is the boolean
// true (the text "true" is not); where data is required it must also be present and not null.
// A refusal becomes a plain error (kv::Exception) of kind Server carrying the reply's "message",
// else the operation's own text such as "Failed to create product". This is the one reader of the
// envelope: every source, the user sync, the catalogue pull and push and the offline queue's replay
// read their replies through it.
class ServerEnvelope {
public:
    static bool isSuccess(const Json& body);
    // "success" is the boolean false: the server refused, whatever else the reply holds.
    static bool isRefusal(const Json& body);

    // The reply's "data" when "success" is true and "data" is present and not null; else throws.
    static Json data(const Json& body, const QString& failureMessage);
    // The same, without looking at "success" (for endpoints that do not always send it).
    static Json dataIgnoringSuccess(const Json& body, const QString& failureMessage);
    // Throws unless "success" is true; "data" is not needed.
    static void requireSuccess(const Json& body, const QString& failureMessage);

    // The reply's "message" when it is text, else the fallback (a message of another kind is not
    // shown).
    static QString messageOr(const Json& body, const QString& fallback);

    // "data" checked to be an object / a list of objects; throws UnexpectedReplyException otherwise.
    static Json asObject(Json data);
    static Json asListOfObjects(Json data);

    // What `read` makes of the reply of a write the server answered with success (a 2xx). What
    // `read` throws for a reply that is not a refusal ("success" false) leaves the write's outcome
    // unknown (Error::outcomeUnknown): the server took the request and answered what does not say
    // whether it did it (an HTML page from a proxy, a reply without its record). A refusal's error
    // passes as it came.
    template <class Read>
    static auto readWriteReply(const Json& body, Read&& read) -> decltype(read());
};

// A reply whose data has the wrong shape (a list where an object belongs, ...), of kind
// UnexpectedReply. It is not a network failure: callers treat it as a server error.
class UnexpectedReplyException : public Error {
public:
    explicit UnexpectedReplyException(QString message);
    const QString& message() const noexcept { return message_; }
    std::optional<QString> ownMessage() const override { return message_; }

private:
    QString message_;
};

template <class Read>
auto ServerEnvelope::readWriteReply(const Json& body, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (Error& e) {
        if (!isRefusal(body)) e.setOutcomeUnknown();
        throw;
    } catch (const std::exception& e) {
        if (isRefusal(body)) throw;
        UnexpectedReplyException unread(QString::fromUtf8(e.what()));
        unread.setOutcomeUnknown();
        throw unread;
    }
}

}  // namespace kv
