// Products, categories and stock: what goes out on the wire and what comes back.
#include <QDir>
#include <QFile>

#include "core/errors/exceptions.h"
#include "core/i18n/locale_hook.h"
#include "core/network/http_exception.h"
#include "features/catalog/data/remote/category_remote_data_source.h"
#include "features/catalog/data/remote/product_remote_data_source.h"
#include "features/catalog/data/remote/stock_remote_data_source.h"
#include "remote_sources_fixture.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Runs the product, category and stock data sources against the fake back office of the base
// fixture. The helpers create picture files and pull the plain form fields out of a recorded
// request.
class CatalogueSourcesTest : public test::RemoteSourcesTest {
protected:
    // A picture in the temporary home; a name may hold backslashes (an ordinary character on Linux).
    QString picture(const QString& name, const QByteArray& bytes = QByteArray("\x89PNG\r\n\x1a\nTEA", 11)) {
        const QString path = QDir(home.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static std::vector<std::pair<QString, QByteArray>> textFields(const RecordedRequest& r) {
        std::vector<std::pair<QString, QByteArray>> fields;
        for (const auto& part : r.multipartParts()) {
            // A part with a file name is an upload. The others are kept in the order sent, so
            // comparing with a list also checks their order.
            if (part.fileName.isEmpty()) fields.emplace_back(part.name, part.data);
        }
        return fields;
    }
};

}  // namespace

TEST_F(CatalogueSourcesTest, AProductUpdateWithAPictureIsAFormPostedWithMethodPut) {
    ProductRemoteDataSource products(client);
    // The raw string keeps the backslashes, so on Linux the whole text is one file name.
    const QString path = picture(R"(C:\pics\tea.png)");
    const Json payload{
        {"name", {{"en", "Tea"}, {"fr", "Thé"}}},
        {"is_active", true},
        {"parent_id", nullptr},
        {"price", 12.5},
    };

    const Json record = test::await(products.updateProduct(101, payload, path));

    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest& r = server.requests().front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/v1/catalog/products/101");
    // The nested name becomes one bracketed field per language, true becomes "1" and the null
    // parent_id is left out. The method override follows the payload fields.
    const std::vector<std::pair<QString, QByteArray>> expected{
        {"name[en]", "Tea"}, {"name[fr]", "Thé"}, {"is_active", "1"}, {"price", "12.5"}, {"_method", "PUT"},
    };
    EXPECT_EQ(textFields(r), expected);
    const auto parts = r.multipartParts();
    // Five text fields and the picture, which comes last.
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts.back().name, "image");
    // Only the text after the last backslash is sent as the file name.
    EXPECT_EQ(parts.back().fileName, "tea.png");
    EXPECT_EQ(parts.back().contentType, "image/png");
    // The explicit length covers the 8 signature bytes and the 3 of "TEA".
    EXPECT_EQ(parts.back().data, QByteArray("\x89PNG\r\n\x1a\nTEA", 11));

    // The back office took it as an update of that product.
    EXPECT_EQ(record["id"], 101);
    EXPECT_EQ(record["name"], (Json{{"en", "Tea"}, {"fr", "Thé"}}));
    EXPECT_EQ(record["price"], 12.5);
    EXPECT_EQ(record["image"], "products/tea.png");
}

TEST_F(CatalogueSourcesTest, WithoutAPictureWritesAreJsonWithThePayloadAsGiven) {
    ProductRemoteDataSource products(client);
    CategoryRemoteDataSource categories(client);
    const Json payload{
        {"name", {{"en", "Mint tea"}}}, {"barcode", nullptr}, {"price", 20.0}, {"is_weighed", false}};

    const Json created = test::await(products.createProduct(payload));
    // An empty path counts as no picture, so this goes out as a JSON PUT and not as a form.
    test::await(products.updateProduct(created["id"].get<qint64>(), payload, QString()));
    test::await(categories.updateCategory(1, Json{{"name", {{"en", "Hot drinks"}}}, {"parent_id", nullptr}}));

    const auto& requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/v1/catalog/products");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    // Compared as raw text, because parsing would hide what matters here: keys keep the order of
    // the payload, 20.0 keeps its decimal and the null barcode is sent.
    EXPECT_EQ(requests[0].body,
              R"({"name":{"en":"Mint tea"},"barcode":null,"price":20.0,"is_weighed":false})");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].path, "/api/v1/catalog/products/" + QString::number(created["id"].get<qint64>()));
    EXPECT_EQ(requests[1].json(), payload);
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].path, "/api/v1/catalog/categories/1");
    // In JSON a null parent_id reaches the server, unlike in a form, where null fields are
    // dropped.
    EXPECT_EQ(requests[2].body, R"({"name":{"en":"Hot drinks"},"parent_id":null})");
    EXPECT_EQ(created["name"], (Json{{"en", "Mint tea"}}));
}

TEST_F(CatalogueSourcesTest, ACreateWithAPictureIsAFormWithoutMethod) {
    CategoryRemoteDataSource categories(client);
    const QString path = picture("bakery.jpg", "JPEGDATA");

    const Json record = test::await(
        categories.createCategory(Json{{"name", {{"en", "Bakery"}}}, {"is_active", false}}, path));

    const RecordedRequest& r = server.requests().front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/v1/catalog/categories");
    // False is sent as "0" rather than left out, and there is no "_method" field because a create
    // is already a POST.
    const std::vector<std::pair<QString, QByteArray>> expected{{"name[en]", "Bakery"}, {"is_active", "0"}};
    EXPECT_EQ(textFields(r), expected);
    EXPECT_EQ(r.multipartParts().back().fileName, "bakery.jpg");
    EXPECT_EQ(r.multipartParts().back().contentType, "image/jpeg");
    EXPECT_EQ(record["image"], "categories/bakery.jpg");
    // Looks in the server's own data, so the record was really stored and not just echoed in the
    // reply.
    EXPECT_NE(server.shop().find("categories", record["id"].get<long long>()), nullptr);
}

TEST_F(CatalogueSourcesTest, APictureThatCannotBeReadFailsBeforeAnyRequest) {
    ProductRemoteDataSource products(client);
    // Nothing creates gone.png, so opening it fails.
    const auto error =
        errorOf(products.updateProduct(101, Json{{"name", "Tea"}}, QDir(home.path()).filePath("gone.png")));

    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(is<HttpException>(error));
    // The error has the same type as a failed request, so this check is what separates an
    // unreadable file from a lost connection.
    EXPECT_FALSE(isNetworkException(error));
    EXPECT_TRUE(friendlyErrorMessage(error).startsWith("Cannot read the file"))
        << friendlyErrorMessage(error).toStdString();
}

TEST_F(CatalogueSourcesTest, DeletesRemoveTheRecordAndAnUnknownIdIsTheClientsError) {
    ProductRemoteDataSource products(client);
    CategoryRemoteDataSource categories(client);
    // Makes sure the product exists at the start, otherwise the check for its absence after the
    // delete would prove nothing.
    ASSERT_NE(server.shop().find("products", 101), nullptr);

    test::await(products.deleteProduct(101));
    test::await(categories.deleteCategory(1));

    EXPECT_EQ(server.shop().find("products", 101), nullptr);
    EXPECT_EQ(server.shop().find("categories", 1), nullptr);
    EXPECT_EQ(server.requests()[0].method, "DELETE");
    EXPECT_EQ(server.requests()[0].path, "/api/v1/catalog/products/101");

    // The same id a second time: the record is gone, so the server answers 404 and the call fails.
    const auto error = errorOf(products.deleteProduct(101));
    ASSERT_TRUE(is<HttpException>(error));
    try {
        // The status code can be read only from the exception object, so the stored error is
        // thrown again and caught by type.
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        EXPECT_EQ(e.statusCode(), 404);
    }
}

TEST_F(CatalogueSourcesTest, ClientErrorsPassUnchangedSoANetworkFailureIsRecognised) {
    ProductRemoteDataSource products(client);
    CategoryRemoteDataSource categories(client);

    // A dropped connection gives no HTTP answer at all, which is what makes the error a network
    // one.
    server.script("POST", "/api/v1/catalog/products", FakeReply::dropped());
    auto error = errorOf(products.createProduct(Json{{"name", "Tea"}}));
    EXPECT_TRUE(is<HttpException>(error));
    EXPECT_TRUE(isNetworkException(error));

    // Here the server does answer, with status 500. The error has the same type but is not a
    // network failure, and its text is the server's message.
    server.scriptOnce("PUT", "/api/v1/catalog/categories/1", FakeReply::error(500, "Server Error"));
    error = errorOf(categories.updateCategory(1, Json{{"name", "Tea"}}));
    EXPECT_TRUE(is<HttpException>(error));
    EXPECT_FALSE(isNetworkException(error));
    EXPECT_EQ(friendlyErrorMessage(error), "Server Error");
}

TEST_F(CatalogueSourcesTest, AStockAdjustmentSendsTheFixedReasonAndGivesTheNewQuantity) {
    StockRemoteDataSource stock(client);
    // Read before the call, since the adjustment changes the stored quantity. The 0.0 stands in
    // when the record has no such field.
    const double before = server.shop().find("products", 101)->value("stock_quantity", 0.0);

    const Json result = test::await(stock.adjustStock(101, "add", 3));

    const RecordedRequest& r = server.requests().front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/v1/catalog/stock/adjust");
    // The caller gives only the product, the type and the quantity; the data source adds the
    // reason and the note. The whole number 3 goes out as 3.0.
    EXPECT_EQ(
        r.body,
        R"({"product_id":101,"quantity":3.0,"type":"add","reason":"adjustment","note":"Adjusted via POS admin"})");
    EXPECT_EQ(result["quantity_after"], before + 3);

    // "set" replaces the quantity where "add" raises it, so the result is 0 whatever the stock was
    // before.
    EXPECT_EQ(test::await(stock.adjustStock(101, "set", 0))["quantity_after"], 0.0);
}

// A refused adjustment carries the server's messages alone, for the screen to set in its own words:
// no field names, no JSON.
TEST_F(CatalogueSourcesTest, AStockAdjustmentRefusedWith422IsAPlainValidationError) {
    StockRemoteDataSource stock(client);

    // No reply is scripted here: the fake server itself refuses the unknown type.
    auto error = errorOf(stock.adjustStock(101, "borrow", 1));
    EXPECT_TRUE(is<Exception>(error));
    // textOf keeps the "Exception: " prefix, while friendlyErrorMessage leaves only the sentence
    // meant for the user.
    EXPECT_EQ(textOf(error), "Exception: The selected type is invalid.");
    EXPECT_EQ(friendlyErrorMessage(error), "The selected type is invalid.");

    // The hook is shared by the whole process, so the old one is saved and put back after the
    // loop. The loop uses only non-fatal checks, so a failed one does not skip that step.
    const LocaleHook kept = localeHook();
    localeHook() = [] { return std::optional(QStringLiteral("fr")); };
    // Three levels of fallback. Messages of one field are joined with ", " and fields with a line
    // break, without their names. If "errors" is empty, "message" is used, and an empty body gives
    // a built-in text in the current language, here French.
    const struct {
        Json body;
        const char* text;
    } refusals[] = {
        {Json{{"errors", {{"quantity", {"Too big.", "Not whole."}}, {"type", "Bad."}}}},
         "Too big., Not whole.\nBad."},
        {Json{{"message", "Stock is locked."}, {"errors", Json::object()}}, "Stock is locked."},
        {Json::object(), "la demande a été refusée"},
    };
    for (const auto& refusal : refusals) {
        server.scriptOnce("POST", "/api/v1/catalog/stock/adjust", FakeReply::json(refusal.body, 422));
        error = errorOf(stock.adjustStock(101, "add", 1));
        try {
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            // Callers can recognise a refusal by its kind, without looking at the text.
            EXPECT_EQ(e.kind(), ErrorKind::Validation) << refusal.body.dump();
        } catch (...) {
            ADD_FAILURE() << refusal.body.dump() << ": not a plain error";
        }
        EXPECT_EQ(friendlyErrorMessage(error), QString::fromUtf8(refusal.text)) << refusal.body.dump();
    }
    localeHook() = kept;

    // Other errors pass unchanged.
    error = errorOf(stock.adjustStock(999999, "add", 1));
    EXPECT_TRUE(is<HttpException>(error));
}
