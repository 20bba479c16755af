/*
 * Checks how an error becomes text for the user, and how its kind alone decides whether it counts
 * as a network failure. A table pairs errors with expected results, and one shared routine runs an
 * entry through the helpers, both as a stored exception pointer and as a caught exception. Entries
 * may name a language, which the routine installs through the global locale hook and then takes
 * out again. The remaining checks cover the kind an error carries and its English log form, which
 * must not follow the screen's language.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/i18n/locale_hook.h"
#include "core/network/http_exception.h"

using namespace kv;

namespace {

const QString kOffline = "Unable to reach server. Working offline.";
const QString kSaved = "Saved offline — will sync automatically when connected.";
// Serves as the exception's own message in the 422 cases, so a result equal to it shows that
// nothing was taken from the reply's body.
const QString k422 = "The server replied with status 422.";

// The defaults describe an error with no message of its own, no status and a null body, which is
// what leads the helpers to their fallback texts.
HttpException http(ErrorKind kind, std::optional<QString> message = std::nullopt,
                   std::optional<int> status = std::nullopt, Json body = nullptr) {
    return HttpException(kind, std::move(message), status, std::move(body));
}

// E is deduced from the argument's static type, and that is the type stored. Pass the concrete
// error: one passed through a base reference would be cut down to the base. Types outside
// std::exception work too, such as the int 42 used below.
template <class E>
std::exception_ptr make(E e) {
    return std::make_exception_ptr(std::move(e));
}

// One error with its expected results. The entries are filled by position, so a new field belongs
// at the end, with a default, or the existing entries shift.
struct Case {
    const char* name;
    std::exception_ptr error;
    bool network;
    QString friendly;
    std::optional<QString> extracted;  // only for HTTP client errors
    // Null leaves the locale hook as it was found.
    const char* language = nullptr;    // the shop's language, when the case names one
};

// The first message of the first field is the one expected to be shown, so the second message and
// the sku entry are there to be passed over.
const Json kFieldErrors = Json::parse(R"({"errors": {"name": ["The name is taken.", "The name is too long."],
                                                     "sku": ["The sku is invalid."]}})");

// The two texts fall back differently. The friendly text takes the body's message, then the
// exception's own, then "Network error". The extracted one takes the body's message, then the
// first field's first error, then the own message, then "Server error". With field errors and no
// own message the results are "Network error" and "The name is taken."; a null message counts as
// absent, an empty one does not.
std::vector<Case> cases() {
    using K = ErrorKind;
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
         make(http(K::Validation, k422, 422,
                   Json{{"message", "Name taken"}, {"errors", kFieldErrors["errors"]}})),
         false, "Name taken", "Name taken"},
        {"validation errors only", make(http(K::Validation, k422, 422, kFieldErrors)), false, k422,
         "The name is taken."},
        {"validation errors, no own message", make(http(K::Validation, std::nullopt, 422, kFieldErrors)),
         false, "Network error", "The name is taken."},
        {"null message, empty errors",
         make(http(K::Server, "own", 500, Json::parse(R"({"message": null, "errors": {}})"))), false, "own",
         "own"},
        {"null message, empty errors, no own message",
         make(http(K::Server, std::nullopt, 500, Json::parse(R"({"message": null, "errors": {}})"))), false,
         "Network error", "Server error"},
        {"first field lists nothing",
         make(http(K::Server, "own", 422, Json::parse(R"({"errors": {"name": [], "sku": ["x"]}})"))), false,
         "own", "own"},
        {"first field is not a list",
         make(http(K::Server, "own", 422, Json::parse(R"({"errors": {"name": "x"}})"))), false, "own", "own"},
        {"body is not JSON", make(http(K::Server, std::nullopt, 502, Json("<html>Bad Gateway</html>"))),
         false, "Network error", "Server error"},
        {"empty message is still a message", make(http(K::Server, "own", 400, Json{{"message", ""}})), false,
         "", ""},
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
        {"not authorised",
         make(http(K::NotAuthorised, "The server replied with status 401.", 401,
                   Json{{"message", "Unauthenticated."}})),
         false, "Unauthenticated.", "Unauthenticated."},
        // Plain errors ("Exception: " + message) show their message; what they mean is their kind,
        // never the words of the message.
        {"plain, unreachable kind",
         make(Exception("The connection errored: Connection refused", K::ConnectionError)), true, kOffline,
         std::nullopt},
        {"plain, receive timeout kind", make(Exception("anything at all", K::ReceiveTimeout)), true, kOffline,
         std::nullopt},
        {"plain, server kind", make(Exception("Failed to create product", K::Server)), false,
         "Failed to create product", std::nullopt},
        {"plain, socket words but no kind",
         make(Exception("SocketException: Connection refused (OS Error: errno = 111)")), false,
         "SocketException: Connection refused (OS Error: errno = 111)", std::nullopt},
        {"plain, connection words but no kind", make(Exception("The connection errored: Connection refused")),
         false, "The connection errored: Connection refused", std::nullopt},
        {"plain, remote computer refused",
         make(Exception("The remote computer refused the network connection.")), false,
         "The remote computer refused the network connection.", std::nullopt},
        {"plain, other message", make(Exception("Failed to create product")), false,
         "Failed to create product", std::nullopt},
        {"other error, socket words unchanged",
         make(std::runtime_error("SocketException: Connection refused")), false,
         "SocketException: Connection refused", std::nullopt},
        {"other error, network error and timeout", make(std::runtime_error("Network error: timeout")), false,
         "Network error: timeout", std::nullopt},
        {"other error, any connection error", make(std::runtime_error("unexpected connection error")), false,
         "unexpected connection error", std::nullopt},
        {"not a standard error", make(42), false, "Unknown error", std::nullopt},
    };
}

// The texts of one case, in its language when it names one.
void expectTexts(const Case& c) {
    SCOPED_TRACE(c.name);
    // The hook is global, so a copy is kept and put back at the end. The checks in between use
    // EXPECT and not ASSERT, because a fatal check would return early and leave this case's
    // language installed for the next.
    const LocaleHook kept = localeHook();
    // The lambda owns its QString, so the hook does not depend on the case it was built from.
    if (c.language) localeHook() = [l = QString::fromLatin1(c.language)] { return std::optional(l); };
    EXPECT_EQ(isNetworkException(c.error), c.network);
    EXPECT_EQ(friendlyErrorMessage(c.error), c.friendly);
    try {
        // Rethrowing recovers the concrete type from the pointer. HttpException is itself a
        // std::exception, so its handler must come first or the extracted text would go unchecked.
        std::rethrow_exception(c.error);
    } catch (const HttpException& e) {
        EXPECT_TRUE(c.extracted.has_value());
        // value_or keeps this line valid when the case wrongly lacks a text; the check above has
        // then already reported it.
        EXPECT_EQ(extractHttpErrorMessage(e), c.extracted.value_or(QString()));
        // The cast selects the std::exception overload, which has to find the same answer although
        // the static type no longer says that this is an HTTP error.
        EXPECT_EQ(isNetworkException(static_cast<const std::exception&>(e)), c.network);
    } catch (const std::exception& e) {
        // Reaching this handler means the error is not an HTTP one, so a case that lists an
        // extracted text here is itself mistaken.
        EXPECT_FALSE(c.extracted.has_value());
        EXPECT_EQ(friendlyErrorMessage(e), c.friendly);
    } catch (...) {
    }
    localeHook() = kept;
}

}  // namespace

TEST(ErrorHelpersTest, KindsBodiesAndMessagesGiveTheirTexts) {
    for (const Case& c : cases()) expectTexts(c);
}

TEST(ErrorHelpersTest, TheTextsWordedHereFollowTheShopsLanguageAndTheServersStayAsTheyCame) {
    using K = ErrorKind;
    // With neither an own message nor a body, both helpers must supply words of their own, and
    // those are the ones that are translated.
    const HttpException bare(K::Server, std::nullopt, 500, nullptr);
    const QString frOffline = "Serveur injoignable. Travail hors ligne.";
    const QString arOffline = "تعذّر الوصول إلى الخادم. العمل دون اتصال.";
    // This local table hides the cases() function of the same name, so the loop below runs just
    // these entries.
    const Case cases[] = {
        {"fr, unreachable", make(http(K::ConnectionError, "Connection refused")), true, frOffline, frOffline,
         "fr"},
        {"ar, unreachable", make(http(K::ReceiveTimeout)), true, arOffline, arOffline, "ar"},
        {"fr, no message", make(bare), false, "Erreur réseau", "Erreur du serveur", "fr"},
        {"ar, no message", make(bare), false, "خطأ في الشبكة", "خطأ في الخادم", "ar"},
        {"fr, not a standard error", make(42), false, "Erreur inconnue", std::nullopt, "fr"},
        {"ar, not a standard error", make(42), false, "خطأ غير معروف", std::nullopt, "ar"},
        // What the server said is shown as it said it.
        {"fr, the server's message", make(http(K::Validation, k422, 422, Json{{"message", "Name taken"}})),
         false, "Name taken", "Name taken", "fr"},
    };
    for (const Case& c : cases) expectTexts(c);
    // The log's text form stays in English whatever the screen shows.
    const LocaleHook kept = localeHook();
    // French is installed to show that errorText ignores it: the same 42 that gives "Erreur
    // inconnue" on screen must still give "Unknown error" here.
    localeHook() = [] { return std::optional<QString>("fr"); };
    EXPECT_EQ(errorText(make(42)), "Unknown error");
    localeHook() = kept;
}

TEST(ErrorHelpersTest, EveryErrorCarriesTheKindItWasGivenWhereItArose) {
    // Statuses 401 and 422 have kinds of their own; the other statuses tried here, from 400 to
    // 503, all fall under Server.
    EXPECT_EQ(HttpException::kindOfStatus(401), ErrorKind::NotAuthorised);
    EXPECT_EQ(HttpException::kindOfStatus(422), ErrorKind::Validation);
    for (int status : {400, 403, 404, 409, 500, 503})
        EXPECT_EQ(HttpException::kindOfStatus(status), ErrorKind::Server);

    // The last pair holds a plain runtime_error that says "connection error" and is still Other,
    // because wording does not decide the kind.
    const std::vector<std::pair<std::exception_ptr, ErrorKind>> cases = {
        {make(HttpException(ErrorKind::SendTimeout, std::nullopt)), ErrorKind::SendTimeout},
        {make(Exception("x")), ErrorKind::Other},
        {make(Exception("x", ErrorKind::UnexpectedReply)), ErrorKind::UnexpectedReply},
        {make(ServerFailure("x")), ErrorKind::Server},
        {make(CacheFailure("x")), ErrorKind::Cache},
        {make(NetworkFailure()), ErrorKind::Network},
        {make(OfflineQueuedFailure()), ErrorKind::OfflineQueued},
        {make(OfflineQueuedException()), ErrorKind::OfflineQueued},
        {make(std::runtime_error("connection error")), ErrorKind::Other},
    };
    for (const auto& [error, kind] : cases) {
        try {
            // errorKind is given a base reference to the rethrown object, so it has to find the
            // kind from the real type behind it.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            EXPECT_EQ(errorKind(e), kind) << e.what();
        }
    }
    // A status error keeps the spelling of its text form whatever its finer kind.
    EXPECT_EQ(HttpException(ErrorKind::Validation, QString("x"), 422).toString(),
              "HttpException [bad response]: x");
    // Without an own message the colon and the text after it are dropped, and neither the status
    // nor the finer kind appears.
    EXPECT_EQ(HttpException(ErrorKind::NotAuthorised, std::nullopt, 401).toString(),
              "HttpException [bad response]");
}
