#include <gtest/gtest.h>

#include <functional>

#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/network/http_exception.h"

using namespace kv;

namespace {

const QString kOffline = "Unable to reach server. Working offline.";
const QString kSaved = "Saved offline — will sync automatically when connected.";
const QString k422 = "The server replied with status 422.";

HttpException http(HttpErrorKind kind, std::optional<QString> message = std::nullopt,
                   std::optional<int> status = std::nullopt, Json body = nullptr) {
    return HttpException(kind, std::move(message), status, std::move(body));
}

template <class E>
std::exception_ptr make(E e) {
    return std::make_exception_ptr(std::move(e));
}

struct Case {
    const char* name;
    std::exception_ptr error;
    bool network;
    QString friendly;
    std::optional<QString> extracted;  // only for HTTP client errors
};

const Json kFieldErrors = Json::parse(R"({"errors": {"name": ["The name is taken.", "The name is too long."],
                                                     "sku": ["The sku is invalid."]}})");

std::vector<Case> cases() {
    using K = HttpErrorKind;
    return {
        // HTTP client errors: the four unreachable kinds, whatever the body says.
        {"connection error", make(http(K::ConnectionError, "The connection errored: Connection refused")),
         true, kOffline, kOffline},
        {"connection timeout", make(http(K::ConnectionTimeout, "took too long")), true, kOffline, kOffline},
        {"send timeout", make(http(K::SendTimeout, "took too long")), true, kOffline, kOffline},
        {"receive timeout", make(http(K::ReceiveTimeout, std::nullopt, 200, Json{{"message", "late"}})), true,
         kOffline, kOffline},
        // Bad replies.
        {"message in body",
         make(http(K::BadResponse, k422, 422,
                   Json{{"message", "Name taken"}, {"errors", kFieldErrors["errors"]}})),
         false, "Name taken", "Name taken"},
        {"validation errors only", make(http(K::BadResponse, k422, 422, kFieldErrors)), false, k422,
         "The name is taken."},
        {"validation errors, no own message", make(http(K::BadResponse, std::nullopt, 422, kFieldErrors)),
         false, "Network error", "The name is taken."},
        {"null message, empty errors",
         make(http(K::BadResponse, "own", 500, Json::parse(R"({"message": null, "errors": {}})"))), false,
         "own", "own"},
        {"null message, empty errors, no own message",
         make(http(K::BadResponse, std::nullopt, 500, Json::parse(R"({"message": null, "errors": {}})"))),
         false, "Network error", "Server error"},
        {"first field lists nothing",
         make(http(K::BadResponse, "own", 422, Json::parse(R"({"errors": {"name": [], "sku": ["x"]}})"))),
         false, "own", "own"},
        {"first field is not a list",
         make(http(K::BadResponse, "own", 422, Json::parse(R"({"errors": {"name": "x"}})"))), false, "own",
         "own"},
        {"body is not JSON", make(http(K::BadResponse, std::nullopt, 502, Json("<html>Bad Gateway</html>"))),
         false, "Network error", "Server error"},
        {"empty message is still a message", make(http(K::BadResponse, "own", 400, Json{{"message", ""}})),
         false, "", ""},
        {"cancelled", make(http(K::Cancelled, "The request was cancelled.")), false,
         "The request was cancelled.", "The request was cancelled."},
        {"other with socket words in its message", make(http(K::Other, "network error: connection refused")),
         false, "network error: connection refused", "network error: connection refused"},
        // Failures and the offline-queued exception.
        {"cache failure", make(CacheFailure("Invalid PIN")), false, "Invalid PIN", std::nullopt},
        {"network failure", make(NetworkFailure()), false,
         "No internet connection. Please check your network.", std::nullopt},
        {"server failure", make(ServerFailure("Connection error")), false, "Connection error", std::nullopt},
        {"offline queued", make(OfflineQueuedException()), false, kSaved, std::nullopt},
        // Plain errors ("Exception: " + message) and other errors, by their text.
        {"plain, socket error",
         make(Exception("SocketException: Connection refused (OS Error: errno = 111)")), false, kOffline,
         std::nullopt},
        {"plain, client message kept", make(Exception("The connection errored: Connection refused")), true,
         kOffline, std::nullopt},
        {"plain, remote computer refused",
         make(Exception("The remote computer refused the network connection.")), false, kOffline,
         std::nullopt},
        {"plain, other message", make(Exception("Failed to create product")), false,
         "Failed to create product", std::nullopt},
        {"plain, match is case-sensitive", make(Exception("CONNECTION ERRORED")), true, "CONNECTION ERRORED",
         std::nullopt},
        {"no prefix, socket error unchanged", make(std::runtime_error("SocketException: Connection refused")),
         false, "SocketException: Connection refused", std::nullopt},
        {"network error and timeout", make(std::runtime_error("Network error: timeout")), true,
         "Network error: timeout", std::nullopt},
        {"network error and a status alone", make(std::runtime_error("Network error 503")), false,
         "Network error 503", std::nullopt},
        {"any connection error", make(std::runtime_error("unexpected connection error")), true,
         "unexpected connection error", std::nullopt},
        {"not a standard error", make(42), false, "Unknown error", std::nullopt},
    };
}

}  // namespace

TEST(ErrorHelpersTest, KindsBodiesAndMessagesGiveTheirTexts) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isNetworkException(c.error), c.network);
        EXPECT_EQ(friendlyErrorMessage(c.error), c.friendly);
        try {
            std::rethrow_exception(c.error);
        } catch (const HttpException& e) {
            ASSERT_TRUE(c.extracted.has_value());
            EXPECT_EQ(extractHttpErrorMessage(e), *c.extracted);
            EXPECT_EQ(isNetworkException(static_cast<const std::exception&>(e)), c.network);
        } catch (const std::exception& e) {
            EXPECT_FALSE(c.extracted.has_value());
            EXPECT_EQ(friendlyErrorMessage(e), c.friendly);
        } catch (...) {
        }
    }
}
