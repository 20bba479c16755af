#pragma once

#include <QString>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "fake_back_office.h"

namespace kv::test {

// How a form saved again meets the back office: online, or out of reach, as it stopped listening
// (the request is refused) or as it took the request and its reply never came. `cut` makes it so for
// the next POST to the path given; `back` brings it back (on the same port) for the replay.
struct SaveAgainWay {
    const char* name;
    std::function<void()> cut;
    std::function<void()> back;

    bool online() const { return std::string_view(name) == "online"; }
};

// The next POST to `path` is made by the back office, which then answers what does not tell the
// outcome (a 500, unless another answer is given): it may have kept it.
inline void failAfterMaking(fake::FakeBackOffice& server, const QString& path,
                            fake::FakeReply answer = fake::FakeReply::appliedThen500()) {
    server.scriptOnce("POST", path, std::move(answer));
}

// What a back office that made a write answers in its place, none of which tells the outcome.
struct UntoldAnswer {
    const char* name;
    fake::FakeReply reply;
    bool withStatus;  // a server error's status is told (else words without a status)
};
inline std::vector<UntoldAnswer> untoldAnswers() {
    return {{"a 500", fake::FakeReply::appliedThen500(), true},
            {"a proxy's page", fake::FakeReply::appliedThenProxyPage(), false}};
}

// How many records of the back office's `collection` hold `value` under `key`.
inline int heldWith(fake::FakeBackOffice& server, const char* collection, const char* key,
                    const QString& value) {
    int found = 0;
    for (const Json& record : server.shop().collection(collection))
        found += record.value(key, Json()) == value.toStdString();
    return found;
}

// The POSTs to `path` the back office received, a form's tries: more than one, each with the first
// one's request id and body.
inline void expectOneRequestIdOneBody(const fake::FakeBackOffice& server, const QString& path) {
    const auto posts = server.requestsTo("POST", path);
    ASSERT_GE(posts.size(), 2u);
    for (const auto& post : posts) {
        EXPECT_EQ(post.header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        EXPECT_EQ(post.json(), posts[0].json()) << "one request id, one body";
    }
}

// The transfer time-out of the client a form saves through in a test of these ways: the lost reply
// is given up after this long. The test's other replies go through the same client, so it leaves
// room for a loaded machine; the client's connect time-out need not be short.
inline constexpr int kReplyLostTimeoutMs = 3000;

inline std::vector<SaveAgainWay> saveAgainWays(fake::FakeBackOffice& server, quint16 port, QString path) {
    return {
        {"online", [] {}, [] {}},
        {"back office down",
         [&server] {
             for (QTcpServer* listener : server.servers()) delete listener;
         },
         [&server, port] { ASSERT_EQ(server.start(port), port); }},
        {"reply lost",
         [&server, path] {
             fake::FakeReply lost;
             lost.hang = true;
             server.scriptOnce("POST", path, lost);
         },
         [] {}},
    };
}

}  // namespace kv::test
