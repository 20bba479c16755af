/*
 * Runs runServerFirst against server steps that succeed or throw. A record from the server goes to
 * keepCopy; an error that isNetworkException accepts goes to the offline step if there is one, and
 * other errors reach the caller. A table drives the first test, with counters showing which steps
 * ran, and the second lets the offline step itself throw.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/errors/exceptions.h"
#include "core/network/http_exception.h"
#include "core/offline/server_first.h"
#include "test_env.h"

using namespace kv;

namespace {

// The server answers with a record, or fails with an error of some kind; the flow keeps the copy,
// goes offline, or lets the error reach the caller.
TEST(ServerFirstTest, TheErrorsKindAloneDecidesWhetherTheWriteGoesOffline) {
    struct Case {
        const char* name;
        std::function<void()> serverFails;  // empty: the server keeps the record
        bool hasOfflinePath;
        QString result;  // "copy", "offline" or "error: <kind>"
    };
    // The same words about a refused connection go with each kind, so a decision made by the
    // message text would fail the refusal and validation cases.
    const auto failWith = [](ErrorKind kind) {
        return [kind] { throw HttpException(kind, QString("The connection errored: refused")); };
    };
    const std::vector<Case> cases = {
        {"kept", {}, true, "copy"},
        {"refused connection", failWith(ErrorKind::ConnectionError), true, "offline"},
        {"connect time-out", failWith(ErrorKind::ConnectionTimeout), true, "offline"},
        {"send time-out", failWith(ErrorKind::SendTimeout), true, "offline"},
        {"receive time-out", failWith(ErrorKind::ReceiveTimeout), true, "offline"},
        {"unreachable, no offline path", failWith(ErrorKind::ConnectionError), false, "error: unreachable"},
        {"refusal", failWith(ErrorKind::Server), true, "error: other"},
        {"validation", failWith(ErrorKind::Validation), true, "error: other"},
        {"not authorised", failWith(ErrorKind::NotAuthorised), true, "error: other"},
        {"unreadable reply", [] { throw Exception("Unexpected", ErrorKind::UnexpectedReply); }, true,
         "error: other"},
        // A plain error that only talks about connections is not a network failure.
        {"plain words", [] { throw Exception("The connection errored: refused"); }, true, "error: other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int copies = 0;
        int offline = 0;
        // The capture is a copy kept in the lambda object, not in the coroutine's frame, so that
        // object has to live until the task is done.
        ServerFirst<QString> write{
            .server = [fail = c.serverFails]() -> QCoro::Task<Json> {
                if (fail) fail();
                co_return Json{{"id", 7}};
            },
            .keepCopy =
                [&](Json record) {
                    ++copies;
                    EXPECT_EQ(record, (Json{{"id", 7}}));
                    return QString("copy");
                },
            .offline = {},
        };
        // Left empty, offline tells the flow that there is no such path; the unreachable error
        // then comes out itself.
        if (c.hasOfflinePath) {
            write.offline = [&](std::exception_ptr error) {
                ++offline;
                EXPECT_TRUE(isNetworkException(error));
                return QString("offline");
            };
        }
        QString result;
        try {
            result = test::await(runServerFirst(std::move(write)));
        } catch (const std::exception& e) {
            result = QString("error: ") + (isNetworkException(e) ? "unreachable" : "other");
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(copies, c.result == "copy" ? 1 : 0) << "the copy follows only what the server kept";
        EXPECT_EQ(offline, c.result == "offline" ? 1 : 0);
    }
}

TEST(ServerFirstTest, AnOfflineStepThatThrowsEndsTheWriteWithItsError) {
    ServerFirst<int> write{
        .server = []() -> QCoro::Task<Json> {
            throw HttpException(ErrorKind::ConnectionError, std::nullopt);
            // Not reached, but a co_return makes the lambda a coroutine, so the exception is held
            // in the task and comes out when it is awaited.
            co_return Json();
        },
        .keepCopy = [](Json) { return 1; },
        .offline = [](std::exception_ptr) -> int { throw OfflineQueuedException(); },
    };
    // The caller sees the offline step's exception, not the connection error that led to it.
    EXPECT_THROW(test::await(runServerFirst(std::move(write))), OfflineQueuedException);
}

}  // namespace
