/*
 * Flattens a JSON payload and a picture path into the ordered fields and single file part of a
 * form. A payload that is not an object adds no fields, but the method field of an update and the
 * picture still follow.
 */
#include "core/network/multipart_payload.h"

#include "core/json/json_text.h"

namespace kv {

FormData MultipartPayload::form(const Json& payload, const QString& imagePath, Write write) {
    FormData form;
    if (payload.is_object()) {
        for (const auto& [key, value] : payload.items()) {
            const QString name = QString::fromStdString(key);
            if (value.is_null()) continue;
            if (value.is_object()) {
                for (const auto& [innerKey, inner] : value.items()) {
                    if (inner.is_null()) continue;
                    // {"price": {"retail": 5}} gives the field "price[retail]"; an empty inner
                    // object gives none.
                    form.add(name + QLatin1Char('[') + QString::fromStdString(innerKey) + QLatin1Char(']'),
                             jsonTextForm(inner));
                }
            } else if (value.is_boolean()) {
                form.add(name, value.get<bool>() ? QStringLiteral("1") : QStringLiteral("0"));
            } else {
                form.add(name, jsonTextForm(value));
            }
        }
    }
    if (write == Write::Update) form.add(QStringLiteral("_method"), QStringLiteral("PUT"));
    form.addFile(QStringLiteral("image"), imagePath, fileNameOf(imagePath));
    return form;
}

QString MultipartPayload::fileNameOf(const QString& path) {
    // lastIndexOf gives -1 when a separator is absent, so "tea.png" has cut -1 and mid(0) returns
    // it whole.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

}  // namespace kv
