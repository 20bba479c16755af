/*
 * Checks how a JSON payload is flattened into the text fields of a multipart form with one picture
 * beside them, first on the built form and then on what a local server receives. The first two
 * tests compare the field list as a vector, so the order of the fields counts as much as their
 * text. The last test writes real files into a temporary home, posts two forms through HttpClient
 * and compares the parts the fake server took apart.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "core/network/http_client.h"
#include "core/network/multipart_payload.h"
#include "fake_back_office.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

using Fields = std::vector<std::pair<QString, QString>>;

// The QFile closes and flushes when it goes out of scope, so the returned path can be read
// straight away.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

}  // namespace

TEST(MultipartPayload, FieldsFollowThePayloadWithNullsLeftOutAndNestedKeysInBrackets) {
    const Json payload{
        {"name", {{"en", "Tea"}, {"fr", "Thé"}, {"ar", nullptr}}},
        {"sku", "TEA-1"},
        {"category_id", 3},
        {"parent_id", nullptr},
        {"price", 20.0},
        {"tax_rate", 5.5},
        {"is_active", true},
        {"is_weighed", false},
        {"flags", {{"featured", true}, {"hidden", false}}},
        {"tags", Json::array({"green", "loose"})},
        {"meta", {{"size", {{"w", 1}}}}},
    };

    const FormData form = MultipartPayload::form(payload, "/pics/tea.png", MultipartPayload::Write::Create);

    // name[ar] and parent_id are absent because both values are null. Brackets go one level deep:
    // size inside meta is itself an object, so it becomes the text {w: 1} rather than a key
    // meta[size][w]. 20.0 keeps its decimal.
    const Fields expected{
        {"name[en]", "Tea"},
        {"name[fr]", "Thé"},
        {"sku", "TEA-1"},
        {"category_id", "3"},
        {"price", "20.0"},
        {"tax_rate", "5.5"},
        {"is_active", "1"},
        {"is_weighed", "0"},
        {"flags[featured]", "true"},  // inner booleans are words, top-level ones digits
        {"flags[hidden]", "false"},
        {"tags", "[green, loose]"},
        {"meta[size]", "{w: 1}"},
    };
    EXPECT_EQ(form.fields, expected);
    // The test creates no such picture: building a form needs just the path.
    ASSERT_EQ(form.files.size(), 1u);
    EXPECT_EQ(form.files[0].field, "image");
    EXPECT_EQ(form.files[0].path, "/pics/tea.png");
    EXPECT_EQ(form.files[0].fileName, "tea.png");
}

TEST(MultipartPayload, AnUpdateEndsItsTextFieldsWithMethodPut) {
    const FormData update =
        MultipartPayload::form(Json{{"name", "Box"}}, "/pics/box.jpg", MultipartPayload::Write::Update);
    // An update is posted like a create, as the last test does, so the verb travels in this extra
    // field.
    EXPECT_EQ(update.fields, (Fields{{"name", "Box"}, {"_method", "PUT"}}));

    const FormData create =
        MultipartPayload::form(Json{{"name", "Box"}}, "/pics/box.jpg", MultipartPayload::Write::Create);
    EXPECT_EQ(create.fields, (Fields{{"name", "Box"}}));
}

TEST(MultipartPayload, ThePictureIsNamedAfterWhatFollowsTheLastSlashOrBackslash) {
    // The mixed paths need both separators looked for and the later one to win; a path with
    // neither is the name itself.
    const std::pair<const char*, const char*> cases[] = {
        {R"(C:\pics\tea.png)", "tea.png"},
        {"/home/shop/pictures/coffee.jpeg", "coffee.jpeg"},
        {R"(/tmp/shop\export/mint.webp)", "mint.webp"},
        {R"(/tmp/shop/export\mint.webp)", "mint.webp"},
        {"plain.gif", "plain.gif"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(MultipartPayload::fileNameOf(path), name) << path;
}

TEST(MultipartPayload, GoesOutAsOneFormWithTheFileBytesUnderItsOwnNameAndType) {
    test::TempHome home;
    FakeBackOffice server;
    ASSERT_NE(server.start(), 0);
    server.script("POST", "/upload", FakeReply::ok(Json::object()));
    // On Linux a backslash is an ordinary file-name character, so a Windows-style path names a file.
    static constexpr char kPicture[] =
        "\x89PNG\r\n\x1a\n\0\x01"
        "binary";
    // The bytes include a zero, so the length comes from sizeof less the terminator; measuring a C
    // string would cut the picture short. The literal is split because the b of "binary" is a hex
    // digit and would be read into \x01.
    const QByteArray bytes(kPicture, sizeof kPicture - 1);
    const QString path = writeFile(home.path(), R"(C:\pics\tea.png)", bytes);
    const QString other = writeFile(home.path(), "notes.kvx", "plain");
    auto client = std::make_shared<HttpClient>(
        HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});

    FormData form = MultipartPayload::form(Json{{"name", {{"fr", "Thé"}}}, {"is_active", false}}, path,
                                           MultipartPayload::Write::Update);
    test::await(client->post("/upload", form));
    form = MultipartPayload::form(Json::object(), other, MultipartPayload::Write::Create);
    test::await(client->post("/upload", form));

    const auto requests = server.requestsTo("POST", "/upload");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].header("Content-Type").startsWith("multipart/form-data"));
    const auto parts = requests[0].multipartParts();
    // Two payload fields, then _method, then the file as the last part.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].name, "name[fr]");
    EXPECT_EQ(parts[0].data, "Thé");
    EXPECT_EQ(parts[1].name, "is_active");
    EXPECT_EQ(parts[1].data, "0");
    EXPECT_EQ(parts[2].name, "_method");
    EXPECT_EQ(parts[2].data, "PUT");
    EXPECT_EQ(parts[3].name, "image");
    EXPECT_EQ(parts[3].fileName, "tea.png");
    EXPECT_EQ(parts[3].contentType, "image/png");
    EXPECT_EQ(parts[3].data, bytes);

    const auto plain = requests[1].multipartParts();
    // An empty payload and a create add no text fields, which leaves the file alone in the form.
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].fileName, "notes.kvx");
    // An ending with no known type falls back to this one, even though the bytes are readable
    // text.
    EXPECT_EQ(plain[0].contentType, "application/octet-stream");
}
