/*
 * Runs the four shift calls of the remote source through a real HttpClient against a scripted fake
 * server, to pin down what counts as a result and which error comes out otherwise. A table pairs
 * each call with its route and fallback text, so one test body can put all of them through the
 * same replies. A reply is scripted first, then the call is awaited and its data or exception
 * compared. The server has to be running before the source is built, because the client is given
 * its base URL. The last test drops the source while its request is still waiting.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "features/selling/data/shift_remote_data_source.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Members are destroyed in reverse order, so the source and its client go before the server they
// talk to.
class ShiftRemoteSourceTest : public ::testing::Test {
protected:
    test::TempHome home;
    FakeBackOffice server;
    std::unique_ptr<ShiftRemoteDataSource> source;

    void SetUp() override {
        // A start that returns 0 ends the setup here, and the test body is then not run against a
        // server that is not there.
        ASSERT_NE(server.start(), 0);
        source = std::make_unique<ShiftRemoteDataSource>(std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs}));
    }

    struct Call {
        const char* method;
        const char* path;
        // Takes the source as an argument, which lets the table be static and be built without a
        // fixture.
        std::function<QCoro::Task<Json>(ShiftRemoteDataSource&)> run;
        const char* fallback;  // the error text when the server gives no message
    };
    // The id passed to a call must match the one in its path: both are 12, or the scripted reply
    // would be for another route.
    static std::vector<Call> calls() {
        return {
            {"POST", "/api/v1/shifts/open", [](auto& s) { return s.openShift(4, 100); },
             "Failed to open shift"},
            {"POST", "/api/v1/shifts/12/close", [](auto& s) { return s.closeShift(12, 90, std::nullopt); },
             "Failed to close shift"},
            {"POST", "/api/v1/shifts/12/cash-transactions",
             [](auto& s) { return s.addCashTransaction(12, "drop", 30, std::nullopt); },
             "Failed to add cash transaction"},
            {"GET", "/api/v1/shifts/12/summary", [](auto& s) { return s.getShiftSummary(12); },
             "Failed to get shift summary"},
        };
    }

    // The message of the kv::Exception the call ends with, or "(none)".
    QString errorOf(const Call& call) {
        // Only kv::Exception is caught, so anything else escapes and fails the test. A call that
        // wrongly succeeds gives "(none)", which matches no expected message.
        try {
            test::await(call.run(*source));
        } catch (const kv::Exception& e) {
            return e.message();
        }
        return "(none)";
    }
};

TEST_F(ShiftRemoteSourceTest, OnlyASuccessfulEnvelopeWithDataIsAResult) {
    for (const auto& call : calls()) {
        SCOPED_TRACE(call.path);
        server.scriptOnce(call.method, call.path, FakeReply::ok(Json{{"id", 12}}));
        // The caller gets the inner data object alone, without the envelope around it.
        EXPECT_EQ(test::await(call.run(*source)), (Json{{"id", 12}}));

        // Success has to be the boolean true, so the text "true" is refused, and data must be
        // present and not null. A false flag wins even when data is there. The server's message is
        // used only if it is text: 42 gives way to the fallback, as does a body that is not an
        // object.
        const std::vector<std::pair<Json, QString>> refused = {
            {Json{{"success", false}, {"message", "Shift locked"}}, "Shift locked"},
            {Json{{"success", false}, {"data", {{"id", 12}}}}, call.fallback},
            {Json{{"success", true}, {"data", nullptr}, {"message", "Nothing"}}, "Nothing"},
            {Json{{"success", true}}, call.fallback},
            {Json{{"success", "true"}, {"data", {{"id", 12}}}}, call.fallback},
            {Json{{"success", true}, {"data", nullptr}, {"message", 42}}, call.fallback},
            {Json("OK"), call.fallback},
        };
        for (const auto& [body, message] : refused) {
            SCOPED_TRACE(body.dump());
            server.scriptOnce(call.method, call.path, FakeReply::json(body));
            EXPECT_EQ(errorOf(call), message);
        }

        // An HTTP failure keeps its own type, kind and status code; it is not turned into the
        // envelope error with the fallback text.
        server.scriptOnce(call.method, call.path, FakeReply::error(500, "Server Error"));
        try {
            test::await(call.run(*source));
            ADD_FAILURE() << "no error";
        } catch (const HttpException& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Server);
            EXPECT_EQ(e.statusCode(), 500);
        }
    }
}

}  // namespace

TEST_F(ShiftRemoteSourceTest, ACallGoesOnWhenTheSourceAndItsClientAreLetGo) {
    // Made anew for each store that asks (a factory), the source may go before the server answers;
    // it holds the only reference to its client here.
    FakeReply slow = FakeReply::ok(Json{{"id", 5}});
    // The delay keeps the reply outstanding while the source is released below.
    slow.delayMs = 200;
    server.scriptOnce("POST", "/api/v1/shifts/open", slow);
    std::optional<Json> answer;
    // Holds the task in its own coroutine frame and writes through a reference, so answer must
    // outlive the call. The lambda captures nothing, so the running coroutine does not depend on
    // it.
    auto collect = [](QCoro::Task<Json> call, std::optional<Json>& into) -> QCoro::Task<> {
        into = co_await std::move(call);
    };
    // A QCoro task starts running when it is called, so the request is already under way before
    // the reset. Awaiting only afterwards is what puts the release in the middle of the call.
    auto call = collect(source->openShift(4, 100), answer);
    source.reset();
    test::await(std::move(call));
    EXPECT_EQ(answer, (Json{{"id", 5}}));
}
