/*
 * Splits a failed build into a log entry with the error's type and detail, and a separate message
 * for the user. The error is rethrown locally, because its type can only be read while it is being
 * handled.
 */
#include "features/documents/domain/pdf/pdf_failure.h"

#include <QLoggingCategory>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

#include "core/errors/error_helpers.h"

namespace kv::pdf {
namespace {

Q_LOGGING_CATEGORY(lcPdf, "kortiva.documents.pdf")

// The type of the exception being handled, as written in the source.
QString currentErrorType() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return QStringLiteral("unknown");
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free; if demangling fails, the raw
    // type name is used.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type->name());
}

}  // namespace

QString reportPdfFailure(std::exception_ptr error, const QString& document) {
    // Rethrowing a null pointer is undefined, so this returns first, without logging.
    if (!error) return QStringLiteral("Unknown error");
    QString type;
    QString detail;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        type = currentErrorType();
        detail = errorText(e);
    } catch (...) {
        type = currentErrorType();
        detail = QStringLiteral("(no message)");
    }
    qCWarning(lcPdf).noquote() << "PDF build of" << document << "failed:" << type << "-" << detail;
    return friendlyErrorMessage(error);
}

}  // namespace kv::pdf
