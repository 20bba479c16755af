#pragma once

#include <QString>

#include <exception>

namespace kv::pdf {

// A PDF build that failed: writes the whole story to the log (category "kortiva.documents.pdf": the
// document, the error's type and its full text) and returns only what the user is shown in its place
// (the error's own message, as every screen words errors). Internal detail never reaches the screen.
QString reportPdfFailure(std::exception_ptr error, const QString& document);

}  // namespace kv::pdf
