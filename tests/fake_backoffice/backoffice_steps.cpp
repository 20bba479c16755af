/*
 * Sends one HTTP request at a time to the fake back office and turns the answer into a status and
 * JSON. A table run builds on that: it fills in the last created id, sends the request, compares
 * the status, compares a repeated key's reply with the first one, then remembers a new id and
 * calls the step's own check. Steps therefore depend on their order, and both the id and the first
 * replies last across several runs in one test.
 */
#include "backoffice_steps.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "test_env.h"

namespace kv::fake::test {

Reply BackOfficeTest::sendRaw(const QByteArray& method, const QString& path, const QByteArray& body,
                              const QByteArray& type, const QList<QPair<QByteArray, QByteArray>>& headers) {
    QNetworkRequest request(QUrl(server.baseUrl() + path.mid(1)));
    if (!type.isEmpty()) request.setRawHeader("Content-Type", type);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    request.setTransferTimeout(5000);
    QNetworkReply* reply = nam.sendCustomRequest(request, method, body);
    // The transfer timeout (5 s) is shorter than this wait (10 s), so a stalled request finishes
    // as an error first; with no HTTP status, the reply's status becomes 0.
    kv::test::spinUntil([&] { return reply->isFinished(); }, 10000);
    Reply r{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            parseJsonOrDiscarded(reply->readAll().toStdString())};
    reply->deleteLater();
    return r;
}

Reply BackOfficeTest::send(const QByteArray& method, const QString& path, const Json& body,
                           const QList<QPair<QByteArray, QByteArray>>& headers) {
    const QByteArray bytes = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    return sendRaw(method, path, bytes, "application/json", headers);
}

std::set<std::string> errorFieldsOf(const Json& reply) {
    std::set<std::string> fields;
    if (!reply.is_object() || !reply.contains("errors") || !reply["errors"].is_object()) return fields;
    for (const auto& [key, messages] : reply["errors"].items()) fields.insert(key);
    return fields;
}

void BackOfficeTest::run(const std::vector<Step>& steps) {
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        QString path = step.path;
        // A text id is inserted raw because dump() would put quotes around it in the path; a
        // number dumps as plain digits.
        path.replace(QLatin1String("{id}"),
                     QString::fromStdString(lastId.is_string() ? lastId.get<std::string>() : lastId.dump()));
        auto headers = step.headers;
        if (!step.requestId.isEmpty()) headers.append({"Idempotency-Key", step.requestId});
        const Reply reply = send(step.method, path, step.body, headers);
        ASSERT_EQ(reply.status, step.status)
            << step.method.constData() << " " << path.toStdString() << " -> " << reply.body.dump();
        if (!step.requestId.isEmpty()) {
            const auto [first, isNew] = firstReplies_.try_emplace(step.requestId, reply.body);
            if (!isNew) {
                EXPECT_EQ(reply.body, first->second) << "a replay gets the first reply";
            }
        }
        const Json& data = dataOf(reply.body);
        // Tests the path as written in the table, so a POST to an existing record leaves lastId
        // alone.
        if (step.method == "POST" && !step.path.contains("{id}") && reply.status < 300 && data.is_object() &&
            data.contains("id")) {
            lastId = data["id"];
        }
        if (step.check) step.check(reply.body, server.shop());
    }
}

}  // namespace kv::fake::test
