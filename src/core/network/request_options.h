#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "core/json/json.h"

namespace kv {

using Headers = QList<QPair<QByteArray, QByteArray>>;
// Query parameters in the order they are sent; names and values are percent-encoded when sent.
using QueryParams = std::vector<std::pair<QString, QString>>;

// A multipart/form-data body: text fields, then files read from disk when the request is sent.
struct FormData {
    struct File {
        QString field;           // the form field, e.g. "image"
        QString path;            // the local file
        QString fileName;        // the name sent to the server; the file's own name when empty
        QByteArray contentType;  // guessed from the name when empty
    };
    std::vector<std::pair<QString, QString>> fields;
    std::vector<File> files;

    FormData& add(const QString& name, const QString& value) {
        fields.emplace_back(name, value);
        return *this;
    }
    FormData& addFile(const QString& field, const QString& path, const QString& fileName = {}) {
        files.push_back({field, path, fileName, {}});
        return *this;
    }
};

// No body, a JSON body, or a multipart form.
using RequestBody = std::variant<std::monostate, Json, FormData>;

// One request as the interceptors see it, before it is sent.
struct RequestOptions {
    QString method = QStringLiteral("GET");
    QString path;  // resolved against the client's base address unless it is an absolute URL
    QueryParams query;
    Headers headers;
    RequestBody body;
    // A plain request for a file such as a picture: it passes through no interceptor (so it never
    // carries the terminal's credentials), gets none of the JSON headers, and its reply's body is
    // not decoded (HttpResponse::data stays null; the bytes are in rawBody).
    bool plain = false;
    // A bulk transfer (the catalogue pull): the client's longer deadline applies
    // (HttpClientOptions::bulkRequestDeadlineMs).
    bool bulk = false;
    // False for a large reply that its caller parses itself: the body is not decoded, only kept as
    // bytes in HttpResponse::rawBody, read as it arrives into one buffer that has
    // kRawBodyPadding bytes of room after its end (what a streaming JSON parser reads ahead).
    bool decodeJson = true;
    static constexpr qsizetype kRawBodyPadding = 64;
    // For a reply too large to hold (the catalogue pull): the body of a successful reply (status
    // 200..299) is handed here in pieces as it arrives, on the client's thread, and never kept
    // (HttpResponse::rawBody stays empty). A false return aborts the request (kind Other). The body
    // of an error status is kept as usual, for its message.
    std::function<bool(QByteArrayView)> bodySink;
    // Called as the reply comes in: the bytes received so far and the total the server announced
    // (-1 when it announced none).
    std::function<void(qint64 received, qint64 total)> onProgress;

    // The value of a header, matched without regard to case.
    std::optional<QByteArray> header(const QByteArray& name) const;
    // Sets a header, replacing any value the request already had under that name (in any case).
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
};

// A successful reply (status 200..299).
struct HttpResponse {
    int statusCode = 0;
    // The body decoded as JSON; text that is not JSON is kept as a JSON string, an empty body is null.
    // Null when the request asked for the bytes alone (RequestOptions::decodeJson false).
    Json data;
    QByteArray rawBody;
    Headers headers;
};

}  // namespace kv
