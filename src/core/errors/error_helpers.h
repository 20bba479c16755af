#pragma once

#include <QString>

#include <exception>

namespace kv {

class HttpException;

// The text shown when the server cannot be reached, in the shop's language: "Unable to reach
// server. Working offline."
QString unreachableServerMessage();

// The text form of an error, for logs: the project's errors give theirs ("Exception: ...", a
// failure's kind, "HttpException [...]: ..."), any other standard error its what().
QString errorText(const std::exception& error);
// The same for anything thrown: "Unknown error" for what is not a standard error.
QString errorText(std::exception_ptr error);

// Whether an error means the server could not be reached (callers then fall back to their local
// copy or the offline queue): its kind is one of the four unreachable kinds. Decided by the kind
// alone, whatever its message says.
bool isNetworkException(const std::exception& error);
bool isNetworkException(std::exception_ptr error);

// How userMessage words an error that brings no text the user can read.
struct UserMessageRules {
    // Whether the first message of the reply's "errors" (a 422 reply) may serve.
    bool fieldErrors = false;
    // The last resort, when the error has no message of its own; empty: "Network error" in the
    // shop's language.
    QString fallback;
    // Only failures are worded for the user; any other error shows its text form (the sign-in
    // state shows a wrong PIN or a failed sync this way, and an unexpected error as it is).
    bool failuresOnly = false;
};

// The one place that picks the text users see for an error, from its kind:
// - a failure: its message, the stock ones (no connection, saved offline, not saved on this
//   terminal) in the shop's language;
// - any other error of kind Storage (a file or store of this terminal's that could not be written):
//   that this terminal could not save it, and that its disk is full when it is (isOutOfSpace);
// - a kind meaning the server was not reached: "Unable to reach server. Working offline.";
// - otherwise the "message" of the server's reply when the error came with a reply that has one,
//   then (when the rules allow) the first message of the reply's "errors", then the error's own
//   message (a failure's message, a plain error's message without "Exception: "), then the rules'
//   fallback.
// Any other error that is not one of the project's gives its what(); with `failuresOnly`, so does
// every error that is not a failure nor of kind Storage.
QString userMessage(const std::exception& error, const UserMessageRules& rules = {});

// The text to show the user for any error or failure: userMessage with the default rules. The
// texts this file words itself are in the shop's language; a server's or an error's own message
// stays as it came.
QString friendlyErrorMessage(const std::exception& error);
// "Unknown error" (in the shop's language) for anything thrown that is not a standard error.
QString friendlyErrorMessage(std::exception_ptr error);

// The text for a failed HTTP request: userMessage reading the reply's validation errors, with the
// last resort "Server error".
QString extractHttpErrorMessage(const HttpException& error);

}  // namespace kv
