#pragma once

// Talking to the fake back office over HTTP from a test, and running a table of requests against
// it: each step says what it sends and what status comes back, and may check the reply and the shop.

#include <QNetworkAccessManager>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fake_back_office.h"

namespace kv::fake::test {

struct Reply {
    int status = 0;
    Json body;  // the decoded body (discarded when it is not JSON)
};

// One request of a table. "{id}" in the path stands for the id of the record the last create gave.
// A step with a request id already used expects the very reply that key got the first time.
struct Step {
    std::string what;
    QByteArray method;
    QString path;
    Json body = nullptr;  // null: no body
    int status = 200;
    std::function<void(const Json& reply, DemoShop& shop)> check = {};
    QByteArray requestId = {};  // "Idempotency-Key"
    QList<QPair<QByteArray, QByteArray>> headers = {};
};

class BackOfficeTest : public ::testing::Test {
protected:
    explicit BackOfficeTest(DemoShop shop = DemoShop::demo()) : server(std::move(shop)) {}

    void SetUp() override { ASSERT_NE(server.start(), 0); }

    Reply send(const QByteArray& method, const QString& path, const Json& body = nullptr,
               const QList<QPair<QByteArray, QByteArray>>& headers = {});
    // A raw body with its content type (a multipart form, say).
    Reply sendRaw(const QByteArray& method, const QString& path, const QByteArray& body,
                  const QByteArray& type, const QList<QPair<QByteArray, QByteArray>>& headers = {});

    // Runs the steps in order; stops at the first step whose status is not the one expected.
    void run(const std::vector<Step>& steps);

    // The record id the last create of run() gave (as JSON: a number or a text).
    Json lastId;

    FakeBackOffice server;
    QNetworkAccessManager nam;

private:
    std::map<QByteArray, Json> firstReplies_;
};

// The field names of a 422 reply's errors.
std::set<std::string> errorFieldsOf(const Json& reply);

// The "data" of a reply (both shapes carry it).
inline const Json& dataOf(const Json& reply) {
    static const Json none;
    return reply.is_object() && reply.contains("data") ? reply["data"] : none;
}

}  // namespace kv::fake::test
