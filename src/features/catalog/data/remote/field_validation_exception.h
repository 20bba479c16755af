#pragma once

#include <QString>

#include "core/errors/error.h"
#include "core/json/json.h"

namespace kv {

class HttpException;

// The server refused a create or update with status 422: `errors` maps each field to its messages
// (a list of texts, or a plain text). Each remote source has its own type (derived from this one);
// the repository lets them pass and the editors show their text form. Kind: Validation.
class FieldValidationException : public Error {
public:
    enum class Style {
        // "Validation failed:", a line break, then one line per field "field: message, message".
        Labelled,
        // One line per field holding only its messages; "Validation failed" when there are none.
        MessagesOnly,
    };

    FieldValidationException(Json errors, Style style);

    // The reply's "errors" as received; an empty object when the reply had none.
    const Json& errors() const noexcept { return errors_; }
    QString toString() const { return text_; }
    std::optional<QString> ownMessage() const override { return text_; }

    // Whether an HTTP error is a validation refusal (status 422: kind Validation), and the "errors" object of its body.
    static bool isValidationReply(const HttpException& error);
    static Json errorsOf(const HttpException& error);

private:
    Json errors_;
    QString text_;
};

// Raised by the staff source.
class UserValidationException : public FieldValidationException {
public:
    explicit UserValidationException(Json errors)
        : FieldValidationException(std::move(errors), Style::Labelled) {}
};

}  // namespace kv
