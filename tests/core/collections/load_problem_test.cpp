/*
 * Checks how a failure is sorted into queued, offline or plain error, and which message goes with
 * it. There are two routes: a failure known just as text is judged by its words, while a caught
 * exception is judged by its type and error kind. Each test walks a table of cases, and the second
 * throws each error for real so that it can be passed on as an exception pointer.
 */
#include <gtest/gtest.h>

#include "core/collections/load_problem.h"
#include "core/errors/exceptions.h"
#include "core/network/http_exception.h"

using namespace kv;

namespace {

TEST(LoadProblemTest, MessagesThatReachAScreenAsTextAreToldApartByTheirWords) {
    struct Case {
        const char* message;
        LoadProblemKind kind;
    };
    // The first message contains "offline" as well as the words about syncing and still has to
    // come out as queued, so the queued wording must win over the offline one. An empty message is
    // a plain error.
    const Case cases[] = {
        // The failure messages of the quote and invoice machines and the unit list's error text.
        {"Saved offline — will sync automatically when connected.", LoadProblemKind::queued},
        {"Changes will sync later", LoadProblemKind::queued},
        {"Unable to reach server. Working offline.", LoadProblemKind::offline},
        {"No internet connection. Please check your network.", LoadProblemKind::offline},
        {"SocketException: Connection refused", LoadProblemKind::offline},
        {"Cannot reach server", LoadProblemKind::offline},
        {"Validation error: the name is required", LoadProblemKind::error},
        {"Failed to fetch units", LoadProblemKind::error},
        {"", LoadProblemKind::error},
        // The tests are case-sensitive: a capital O alone is no offline.
        {"Offline mode is not supported", LoadProblemKind::error},
        {"saved Offline", LoadProblemKind::error},
        {"CONNECTION LOST", LoadProblemKind::error},
    };
    for (const Case& c : cases) {
        // The first message has a dash outside ASCII, so the bytes are decoded as UTF-8 on both
        // sides of the comparison.
        EXPECT_EQ(classifyLoadMessage(QString::fromUtf8(c.message)), c.kind) << c.message;
        const LoadProblem problem = loadProblemFromMessage(QString::fromUtf8(c.message));
        EXPECT_EQ(problem.message, QString::fromUtf8(c.message)) << "the message itself is kept";
    }
}

TEST(LoadProblemTest, AnErrorCaughtInCodeIsToldByItsKindNeverByItsWords) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        LoadProblemKind kind;
        QString message;
    };
    // The expected texts differ by source. The two HttpException cases get the fixed offline
    // sentence, even when no message was given, whereas the Exception with a Network kind is
    // offline too but keeps "No copy". An Exception without a kind and a standard error both count
    // as plain errors with their own text.
    const std::vector<Case> cases = {
        {"a write kept on the offline queue", [] { throw OfflineQueuedException(); }, LoadProblemKind::queued,
         OfflineQueuedException::text()},
        {"a refused connection",
         [] { throw HttpException(ErrorKind::ConnectionError, QStringLiteral("refused")); },
         LoadProblemKind::offline, QStringLiteral("Unable to reach server. Working offline.")},
        {"a receive time-out", [] { throw HttpException(ErrorKind::ReceiveTimeout, std::nullopt); },
         LoadProblemKind::offline, QStringLiteral("Unable to reach server. Working offline.")},
        {"no server and no local copy",
         [] { throw Exception(QStringLiteral("No copy"), ErrorKind::Network); }, LoadProblemKind::offline,
         QStringLiteral("No copy")},
        // Words that would read as offline do not make an error offline.
        {"a server refusal that mentions a connection",
         [] { throw Exception(QStringLiteral("connection pool exhausted"), ErrorKind::Server); },
         LoadProblemKind::error, QStringLiteral("connection pool exhausted")},
        {"a plain error that says it was saved offline",
         [] { throw Exception(QStringLiteral("Saved offline?")); }, LoadProblemKind::error,
         QStringLiteral("Saved offline?")},
        {"a standard error", [] { throw std::runtime_error("disk full"); }, LoadProblemKind::error,
         QStringLiteral("disk full")},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            // Reached when a case throws nothing. FAIL returns from the test, so the cases after
            // it do not run.
            FAIL() << c.name;
        } catch (...) {
            // The current exception exists just inside the handler, so the problem has to be
            // worked out here. Catching everything is needed because the table also throws a
            // standard error.
            const LoadProblem problem = loadProblemOf(std::current_exception());
            EXPECT_EQ(problem.kind, c.kind) << c.name;
            EXPECT_EQ(problem.message, c.message) << c.name;
        }
    }
}

}  // namespace
