/*
 * Pins how errors turn into text and when two failures are equal. A Failure gives its kind's name
 * from toString() and what(), and keeps the words for the user in message(); the exception types
 * each have a text form of their own. Equality looks at kind and message together.
 */
#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/network/http_exception.h"

using namespace kv;

TEST(FailureTest, TextFormIsTheKindNameAloneWhileTheMessageStaysForTheUser) {
    // The vector holds Failure by value, so each subclass object is sliced on its way in. The
    // names expected here must therefore come from state kept in the base, not from an override in
    // the subclass.
    const std::vector<std::pair<Failure, const char*>> cases = {
        {ServerFailure("Server down"), "ServerFailure"},
        {CacheFailure("Invalid PIN"), "CacheFailure"},
        {NetworkFailure(), "NetworkFailure"},
        {OfflineQueuedFailure(), "OfflineQueuedFailure"},
    };
    for (const auto& [failure, name] : cases) {
        EXPECT_EQ(failure.toString(), name);
        EXPECT_STREQ(failure.what(), name);
    }
    EXPECT_EQ(CacheFailure("Invalid PIN").message(), "Invalid PIN");
    EXPECT_EQ(NetworkFailure().message(), "No internet connection. Please check your network.");
    EXPECT_EQ(OfflineQueuedFailure().message(), "Saved offline — will sync automatically when connected.");
}

TEST(FailureTest, EqualWhenKindAndMessageAreEqualAndTheKindSurvivesACopyIntoTheBase) {
    EXPECT_EQ(ServerFailure("x"), ServerFailure("x"));
    EXPECT_NE(ServerFailure("x"), ServerFailure("y"));
    // Both messages are "x", so the kind alone has to make these two differ.
    EXPECT_NE(Failure(ServerFailure("x")), Failure(CacheFailure("x")));

    const Failure copied = CacheFailure("Invalid PIN");
    EXPECT_EQ(copied.kind(), Failure::Kind::Cache);
    EXPECT_EQ(copied, CacheFailure("Invalid PIN"));
    try {
        throw ServerFailure("boom");
    } catch (const Failure& f) {
        EXPECT_EQ(f.kind(), Failure::Kind::Server);
        EXPECT_EQ(f.message(), "boom");
    }
}

TEST(FailureTest, PlainAndOfflineAndHttpErrorsHaveTheirTextForms) {
    EXPECT_STREQ(Exception("Failed to create product").what(), "Exception: Failed to create product");
    EXPECT_EQ(Exception("é").toString(), "Exception: é");
    EXPECT_EQ(OfflineQueuedException().toString(), "Saved offline — will sync automatically when connected.");
    // The text holds a dash outside ASCII, so the bytes of what() must be read as UTF-8 to match.
    EXPECT_EQ(QString::fromUtf8(OfflineQueuedException().what()), OfflineQueuedException::text());
    EXPECT_EQ(HttpException(ErrorKind::ConnectionError, QString("The connection errored: Connection refused"))
                  .toString(),
              "HttpException [connection error]: The connection errored: Connection refused");
    // Without a message the colon goes too, leaving no dangling separator.
    EXPECT_EQ(HttpException(ErrorKind::Other, std::nullopt).toString(), "HttpException [other]");
}
