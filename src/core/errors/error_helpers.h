#pragma once

#include <QString>

#include <exception>

namespace kv {

class HttpException;

// The text shown when the server cannot be reached: "Unable to reach server. Working offline."
const QString& unreachableServerMessage();

// The text form of an error: the project's errors give theirs ("Exception: ...", a failure's kind,
// "HttpException [...]: ..."), any other standard error its what().
QString errorText(const std::exception& error);

// Whether an error means the server could not be reached (callers then fall back to their local
// copy or the offline queue). A write already put on the offline queue never counts.
bool isNetworkException(const std::exception& error);
bool isNetworkException(std::exception_ptr error);

// The text to show the user for any error or failure.
QString friendlyErrorMessage(const std::exception& error);
QString friendlyErrorMessage(std::exception_ptr error);

// The text for a failed HTTP request: the server's "message", else its first validation error, else
// the client's own message, else "Server error".
QString extractHttpErrorMessage(const HttpException& error);

}  // namespace kv
