/*
 * Turns the "errors" object of a refused write into one readable text, built once in the
 * constructor and kept beside the object itself. Given an HTTP error, a caller asks
 * isValidationReply first and then errorsOf for the object to construct from.
 */
#include "features/catalog/data/remote/field_validation_exception.h"

#include <QStringList>

#include "core/i18n/app_translations.h"
#include "core/json/json_fields.h"
#include "core/json/json_text.h"
#include "core/network/http_exception.h"

namespace kv {
namespace {

// A list such as ["too short", "taken"] becomes "too short, taken"; any other value is put into
// text whole. An empty list gives an empty text, so its field still takes up a line.
QString messagesOf(const Json& value) {
    if (!value.is_array()) return jsonTextForm(value);
    QStringList messages;
    for (const auto& m : value) messages << jsonTextForm(m);
    return messages.join(QStringLiteral(", "));
}

}  // namespace

FieldValidationException::FieldValidationException(Json errors, Style style)
    : Error(ErrorKind::Validation), errors_(std::move(errors)) {
    // Anything but an object is dropped here, so the loop below always has field names to read.
    if (!errors_.is_object()) errors_ = Json::object();
    QStringList lines;
    for (const auto& [field, value] : errors_.items()) {
        lines << (style == Style::Labelled ? QString::fromStdString(field) + QStringLiteral(": ")
                                           : QString()) +
                     messagesOf(value);
    }
    //% "Validation failed"
    const QString failed = kv::tr("validation_failed");
    if (style == Style::Labelled) {
        text_ = failed + QStringLiteral(":\n") + lines.join(QLatin1Char('\n'));
    } else {
        text_ = lines.isEmpty() ? failed : lines.join(QLatin1Char('\n'));
    }
    setText(text_);
}

bool FieldValidationException::isValidationReply(const HttpException& error) {
    return error.kind() == ErrorKind::Validation;
}

Json FieldValidationException::errorsOf(const HttpException& error) {
    const Json* errors = json::valueAt(error.body(), "errors");
    return errors && errors->is_object() ? *errors : Json::object();
}

}  // namespace kv
