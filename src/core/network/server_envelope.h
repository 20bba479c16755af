#pragma once

#include <QString>

#include <exception>
#include <string>

#include "core/json/json.h"

namespace kv {

// The reply of a back-office endpoint that has the envelope {"success": true, "data": ...}, with
// "message" explaining a refusal. A reply counts as successful only when "success" is the boolean
// true (the text "true" is not); where data is required it must also be present and not null.
// A refusal becomes a plain error (kv::Exception) carrying the reply's "message", else the
// operation's own text such as "Failed to create product".
class ServerEnvelope {
public:
    static bool isSuccess(const Json& body);

    // The reply's "data" when "success" is true and "data" is present and not null; else throws.
    static Json data(const Json& body, const QString& failureMessage);
    // The same, without looking at "success" (for endpoints that do not always send it).
    static Json dataIgnoringSuccess(const Json& body, const QString& failureMessage);
    // Throws unless "success" is true; "data" is not needed.
    static void requireSuccess(const Json& body, const QString& failureMessage);

    // The reply's "message" when present and not null, else the fallback.
    static QString messageOr(const Json& body, const QString& fallback);

    // "data" checked to be an object / a list of objects; throws UnexpectedReplyException otherwise.
    static Json asObject(Json data);
    static Json asListOfObjects(Json data);
};

// A reply whose data has the wrong shape (a list where an object belongs, ...). It is not a network
// failure: callers treat it as a server error.
class UnexpectedReplyException : public std::exception {
public:
    explicit UnexpectedReplyException(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    QString message_;
    std::string text_;
};

}  // namespace kv
