// The rules every catalogue, staff and stock call shares: when a reply counts as success, which
// message a refusal carries, and the text of a 422 refusal.
#include "core/errors/exceptions.h"
#include "core/i18n/locale_hook.h"
#include "core/network/server_envelope.h"
#include "features/catalog/data/remote/category_remote_data_source.h"
#include "features/catalog/data/remote/product_remote_data_source.h"
#include "features/catalog/data/remote/stock_remote_data_source.h"
#include "features/catalog/data/remote/user_remote_data_source.h"
#include "remote_sources_fixture.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Runs the remote sources' calls against the fake back office and checks the error type and text
// each ends with. The fixture's errorOf turns a call into an exception pointer, null on success,
// which textOf and is then read. Most tests script a reply for a method and path first and make
// the call after, because the reply has to be waiting when the request arrives. The class supplies
// two tables of calls, one for writes that must bring data back and one for deletes, so a rule is
// checked over several sources in one loop.
class EnvelopeTest : public test::RemoteSourcesTest {
protected:
    // One request as a table row. The method and path have to match what the source really sends,
    // or the scripted reply is not the one it gets. Nothing is sent until run is invoked, which
    // leaves the test time to script the reply.
    struct Call {
        const char* method;
        const char* path;
        const char* failureMessage;  // the operation's own text
        std::function<std::exception_ptr()> run;
    };

    // The lambdas run after this function has returned, so they capture by value: each copy of a
    // shared pointer keeps its source alive, and the payload is copied along. Capturing by
    // reference here would leave them pointing at dead locals.
    std::vector<Call> callsThatNeedData() {
        auto categories = std::make_shared<CategoryRemoteDataSource>(client);
        auto products = std::make_shared<ProductRemoteDataSource>(client);
        auto users = std::make_shared<UserRemoteDataSource>(client);
        auto stock = std::make_shared<StockRemoteDataSource>(client);
        // A name alone would not do for a real user record, which also needs an email, but the
        // scripted reply answers in place of the back office's own checks.
        const Json payload{{"name", "X"}};
        return {
            {"POST", "/api/v1/catalog/categories", "Failed to create category",
             [=] { return errorOf(categories->createCategory(payload)); }},
            {"PUT", "/api/v1/catalog/categories/4", "Failed to update category",
             [=] { return errorOf(categories->updateCategory(4, payload)); }},
            {"POST", "/api/v1/catalog/products", "Failed to create product",
             [=] { return errorOf(products->createProduct(payload)); }},
            {"PUT", "/api/v1/catalog/products/4", "Failed to update product",
             [=] { return errorOf(products->updateProduct(4, payload)); }},
            {"POST", "/api/v1/users", "Failed to create user",
             [=] { return errorOf(users->createUser(payload)); }},
            {"PUT", "/api/v1/users/4", "Failed to update user",
             [=] { return errorOf(users->updateUser(4, payload)); }},
            {"POST", "/api/v1/catalog/stock/adjust", "Failed to adjust stock",
             [=] { return errorOf(stock->adjustStock(101, "add", 2)); }},
        };
    }

    // Kept apart from the other writes because a delete succeeds without data, so the replies that
    // fail for missing data do not apply here.
    std::vector<Call> deletes() {
        auto categories = std::make_shared<CategoryRemoteDataSource>(client);
        auto products = std::make_shared<ProductRemoteDataSource>(client);
        auto users = std::make_shared<UserRemoteDataSource>(client);
        return {
            {"DELETE", "/api/v1/catalog/categories/4", "Failed to delete category",
             [=] { return errorOf(categories->deleteCategory(4)); }},
            {"DELETE", "/api/v1/catalog/products/4", "Failed to delete product",
             [=] { return errorOf(products->deleteProduct(4)); }},
            {"DELETE", "/api/v1/users/4", "Failed to delete user",
             [=] { return errorOf(users->deleteUser(4)); }},
        };
    }
};

}  // namespace

TEST_F(EnvelopeTest, OnlyTheBooleanTrueWithDataIsSuccessAndARefusalCarriesTheServersMessage) {
    // Each row breaks the success rule in one way: a string or a number in place of the boolean,
    // data that is null or absent, or a plain false despite data. A null message counts as no
    // message. For example, success 1 with data and no message makes createCategory end with
    // "Exception: Failed to create category".
    const struct {
        Json reply;
        const char* message;  // nullptr: the operation's own text
    } replies[] = {
        {Json{{"success", "true"}, {"data", {{"id", 1}}}, {"message", "Refused by policy"}},
         "Refused by policy"},
        {Json{{"success", "true"}, {"data", {{"id", 1}}}}, nullptr},
        {Json{{"success", 1}, {"data", {{"id", 1}}}}, nullptr},
        {Json{{"success", true}, {"data", nullptr}, {"message", "Nothing stored"}}, "Nothing stored"},
        {Json{{"success", true}, {"message", nullptr}}, nullptr},
        {Json{{"success", false}, {"data", {{"id", 1}}}}, nullptr},
    };
    for (const auto& call : callsThatNeedData()) {
        for (const auto& r : replies) {
            // Scripted anew for every pair of call and reply, since one scripted reply serves one
            // request.
            server.scriptOnce(call.method, call.path, FakeReply::json(r.reply));
            const auto error = call.run();
            // A null error means the call took the reply for a success. The test stops there, as
            // there is no text left to compare.
            ASSERT_TRUE(is<Exception>(error)) << call.path << " " << r.reply.dump();
            EXPECT_EQ(textOf(error),
                      "Exception: " + QString::fromUtf8(r.message ? r.message : call.failureMessage))
                << call.path << " " << r.reply.dump();
            // The server did answer, so the refusal must not pass for an unreachable server, which
            // is the case where staff changes are queued for later.
            EXPECT_FALSE(isNetworkException(error));
        }
    }
}

TEST_F(EnvelopeTest, DeletesNeedSuccessButNoData) {
    for (const auto& call : deletes()) {
        server.scriptOnce(call.method, call.path, FakeReply::json(Json{{"success", true}}));
        // errorOf gives null when nothing was thrown, so this line is the success check.
        EXPECT_EQ(call.run(), nullptr) << call.path;

        // A 200 that reports failure is a failure for every delete.
        server.scriptOnce(
            call.method, call.path,
            FakeReply::json(Json{{"success", false}, {"message", "Still in use by 3 products"}}));
        EXPECT_EQ(textOf(call.run()), "Exception: Still in use by 3 products") << call.path;

        // The string "true" is refused for deletes as well, and without a message the text falls
        // back to the operation's own.
        server.scriptOnce(call.method, call.path, FakeReply::json(Json{{"success", "true"}}));
        EXPECT_EQ(textOf(call.run()), "Exception: " + QString::fromUtf8(call.failureMessage)) << call.path;
    }
}

TEST_F(EnvelopeTest, TheStaffListIsReadWithoutLookingAtSuccess) {
    UserRemoteDataSource users(client);
    // Json::array makes the outer braces a list, here of one object, whatever the library would
    // have deduced from them.
    const Json list = Json::array({{{"id", 1}, {"name", "Amina"}}});

    // The first reply has no success key and the second says false, yet both give the list, so the
    // data alone decides.
    server.scriptOnce("GET", "/api/v1/users", FakeReply::json(Json{{"data", list}}));
    EXPECT_EQ(test::await(users.fetchUsers()), list);
    server.scriptOnce("GET", "/api/v1/users", FakeReply::json(Json{{"success", false}, {"data", list}}));
    EXPECT_EQ(test::await(users.fetchUsers()), list);

    // The reverse case: success is true but there is no data, and the fetch fails with its own
    // text.
    server.scriptOnce("GET", "/api/v1/users", FakeReply::json(Json{{"success", true}}));
    EXPECT_EQ(textOf(errorOf(users.fetchUsers())), "Exception: Failed to fetch users");
}

// A refusal without the server's words reads in the shop's language, whichever call made it.
TEST_F(EnvelopeTest, TheCallsOwnTextReadsInTheShopsLanguage) {
    // The hook is shared by the whole process, so it is saved here and put back on the last line;
    // otherwise later tests would read French texts. Keep the checks in between as EXPECT, because
    // a failing ASSERT would return before the hook is restored.
    const LocaleHook kept = localeHook();
    localeHook() = [] { return std::optional(QStringLiteral("fr")); };
    CategoryRemoteDataSource categories(client);
    ProductRemoteDataSource products(client);
    UserRemoteDataSource users(client);
    StockRemoteDataSource stock(client);
    const Json refused{{"success", false}};
    // These lambdas may capture by reference, unlike those in the fixture's tables, because they
    // run while the sources above are still in scope.
    const struct {
        const char* method;
        const char* path;
        std::function<std::exception_ptr()> run;
        const char* text;
    } calls[] = {
        {"POST", "/api/v1/catalog/categories",
         [&] {
             return errorOf(categories.createCategory({{"name", "X"}}));
         },
         "Impossible de créer la catégorie"},
        {"DELETE", "/api/v1/catalog/products/4", [&] { return errorOf(products.deleteProduct(4)); },
         "Impossible de supprimer le produit"},
        {"PUT", "/api/v1/users/4",
         [&] {
             return errorOf(users.updateUser(4, {{"name", "X"}}));
         },
         "Impossible de modifier l'utilisateur"},
        {"POST", "/api/v1/catalog/stock/adjust", [&] { return errorOf(stock.adjustStock(101, "add", 2)); },
         "Impossible d'ajuster le stock"},
    };
    for (const auto& call : calls) {
        server.scriptOnce(call.method, call.path, FakeReply::json(refused));
        EXPECT_EQ(textOf(call.run()), "Exception: " + QString::fromUtf8(call.text)) << call.path;
    }
    server.scriptOnce("GET", "/api/v1/users", FakeReply::json(Json{{"success", true}}));
    EXPECT_EQ(textOf(errorOf(users.fetchUsers())), "Exception: Impossible de récupérer les utilisateurs");
    // A refusal naming no field, and the heading of one that names some.
    server.scriptOnce("POST", "/api/v1/catalog/products", FakeReply::json(Json{{"message", "invalid"}}, 422));
    // The server's "invalid" is not shown: a 422 without field errors gives just the translated
    // heading.
    EXPECT_EQ(textOf(errorOf(products.createProduct({{"name", "X"}}))), "Échec de la validation");
    server.scriptOnce("POST", "/api/v1/users",
                      FakeReply::json(Json{{"errors", {{"email", {"The email field is required."}}}}}, 422));
    // The heading is translated, while the field name and the server's sentence stay as they were
    // sent.
    EXPECT_EQ(textOf(errorOf(users.createUser({{"name", "X"}}))),
              "Échec de la validation:\nemail: The email field is required.");
    localeHook() = kept;
}

TEST_F(EnvelopeTest, DataOfTheWrongShapeIsAServerErrorNotANetworkFailure) {
    UserRemoteDataSource users(client);
    ProductRemoteDataSource products(client);

    // An object arrives where a list is due.
    server.scriptOnce("GET", "/api/v1/users", FakeReply::ok(Json{{"id", 1}}));
    auto error = errorOf(users.fetchUsers());
    EXPECT_TRUE(is<UnexpectedReplyException>(error));
    EXPECT_FALSE(isNetworkException(error));

    // The elements are checked too: a list of numbers is no list of records.
    server.scriptOnce("GET", "/api/v1/users", FakeReply::ok(Json::array({1, 2})));
    EXPECT_TRUE(is<UnexpectedReplyException>(errorOf(users.fetchUsers())));

    // The other way round, a create expects one object and gets a list.
    server.scriptOnce("POST", "/api/v1/catalog/products", FakeReply::ok(Json::array()));
    EXPECT_TRUE(is<UnexpectedReplyException>(errorOf(products.createProduct(Json{{"name", "X"}}))));
}

TEST_F(EnvelopeTest, A422GivesEachSourceItsOwnValidationErrorWithItsOwnText) {
    CategoryRemoteDataSource categories(client);
    ProductRemoteDataSource products(client);
    UserRemoteDataSource users(client);
    // A field's messages may come as a list, as for sku, or as a bare string, as for price. Both
    // end up as one line of text.
    const Json twoFields{{"sku", {"The sku has already been taken."}},
                         {"price", "The price must be a number."}};
    const Json twoMessages{{"name", {"The name field is required.", "The name must be text."}}};

    // A null errors value stands for a reply without that key. The text is compared in full, so
    // line breaks and a trailing newline count.
    struct Case {
        const char* path;
        std::function<std::exception_ptr()> run;
        std::function<bool(std::exception_ptr)> isOwnType;
        Json errors;
        const char* text;
    };
    const Json p{{"name", ""}};
    // The sources word the same refusal differently. With twoFields, users get the heading and
    // "sku: " or "price: " before each message, while products get the bare messages, one per
    // line. Without field errors the category and user texts still end in a colon and newline, but
    // the product text is the heading alone. Several messages of one field are joined with a
    // comma, as twoMessages shows.
    const std::vector<Case> cases{
        {"/api/v1/catalog/categories", [&] { return errorOf(categories.createCategory(p)); },
         is<category_source::ValidationException>, nullptr, "Validation failed:\n"},
        {"/api/v1/catalog/products", [&] { return errorOf(products.createProduct(p)); },
         is<product_source::ValidationException>, nullptr, "Validation failed"},
        {"/api/v1/users", [&] { return errorOf(users.createUser(p)); }, is<UserValidationException>, nullptr,
         "Validation failed:\n"},
        {"/api/v1/catalog/products", [&] { return errorOf(products.createProduct(p)); },
         is<product_source::ValidationException>, twoFields,
         "The sku has already been taken.\nThe price must be a number."},
        {"/api/v1/users", [&] { return errorOf(users.createUser(p)); }, is<UserValidationException>,
         twoFields,
         "Validation failed:\nsku: The sku has already been taken.\nprice: The price must be a number."},
        {"/api/v1/catalog/categories", [&] { return errorOf(categories.createCategory(p)); },
         is<category_source::ValidationException>, twoMessages,
         "Validation failed:\nname: The name field is required., The name must be text."},
        {"/api/v1/catalog/products", [&] { return errorOf(products.createProduct(p)); },
         is<product_source::ValidationException>, twoMessages,
         "The name field is required., The name must be text."},
    };
    for (const auto& c : cases) {
        // This general message appears in none of the expected texts, so a 422 is worded from its
        // field errors alone.
        Json body{{"message", "The given data was invalid."}};
        if (!c.errors.is_null()) body["errors"] = c.errors;
        server.scriptOnce("POST", c.path, FakeReply::json(body, 422));
        const auto error = c.run();
        EXPECT_TRUE(c.isOwnType(error)) << c.path;
        EXPECT_EQ(textOf(error), QString::fromUtf8(c.text)) << c.path;
        // A validation text carries no "Exception: " prefix, so the friendly form equals the plain
        // one.
        EXPECT_EQ(friendlyErrorMessage(error), QString::fromUtf8(c.text)) << c.path;
    }

    // The two types of the same name are different types.
    server.scriptOnce("PUT", "/api/v1/catalog/products/4", FakeReply::json(Json{{"errors", twoFields}}, 422));
    const auto productError = errorOf(products.updateProduct(4, p));
    EXPECT_TRUE(is<product_source::ValidationException>(productError));
    // The check works by catching, so it would also be true if one type derived from the other.
    EXPECT_FALSE(is<category_source::ValidationException>(productError));
    // Code that does not care which source failed can catch the common base and read the field
    // errors as the server sent them.
    try {
        std::rethrow_exception(productError);
    } catch (const FieldValidationException& e) {
        EXPECT_EQ(e.errors(), twoFields);
    }
}

// Nothing is scripted here, so the replies come from the fake back office's own rules.
TEST_F(EnvelopeTest, TheBackOfficeRefusesARecordWithoutItsRequiredFields) {
    ProductRemoteDataSource products(client);
    UserRemoteDataSource users(client);
    CategoryRemoteDataSource categories(client);

    EXPECT_EQ(textOf(errorOf(products.createProduct(Json{{"sku", "NEW-1"}, {"price", 5.0}}))),
              "The name field is required.");
    EXPECT_EQ(textOf(errorOf(users.createUser(Json{{"name", "Sam"}, {"role", "cashier"}}))),
              "Validation failed:\nemail: The email field is required.");
    // An unknown id on an update surfaces as an HttpException text, whereas a refused user delete
    // is turned into a plain Exception.
    EXPECT_EQ(textOf(errorOf(categories.updateCategory(9999, Json{{"name", "X"}}))),
              "HttpException [bad response]: The server replied with status 404.");
}
