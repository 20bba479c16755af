#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "core/cache/json_record_list.h"
#include "core/cache/local_json_cache.h"
#include "platform/app_paths.h"
#include "platform/private_file.h"
#include "test_env.h"

using namespace kv;

namespace {

QString cacheDir() {
    return QDir(AppPaths::appSupportDir()).filePath("json_cache");
}

QByteArray contentOf(const QString& name) {
    QFile f(QDir(cacheDir()).filePath(name + ".json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void putText(const QString& name, const QByteArray& text) {
    QFile f(LocalJsonCache::file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

std::vector<std::string> names(const Json& json) {
    std::vector<std::string> out;
    for (const auto& unit : json) out.push_back(unit.at("name").get<std::string>());
    return out;
}

class LocalJsonCacheTest : public ::testing::Test {
protected:
    test::TempHome home;
};

}  // namespace

TEST_F(LocalJsonCacheTest, ANameNeverWrittenReadsAsNothingAndTheFolderIsMade) {
    ASSERT_FALSE(QDir(cacheDir()).exists());
    EXPECT_FALSE(LocalJsonCache::read("units_list", names));
    EXPECT_TRUE(QDir(cacheDir()).exists());
}

TEST_F(LocalJsonCacheTest, WrittenListsReadBackThroughTheParseFunctionAsTheirJsonText) {
    const Json units = Json::parse(R"([{"id": 1, "name": "kg", "ratio": 1.0}, {"id": 2, "name": "pièce"}])");
    EXPECT_NO_THROW(LocalJsonCache::write("units_list", units));
    EXPECT_EQ(contentOf("units_list"), QByteArray::fromStdString(units.dump()));
    EXPECT_EQ(LocalJsonCache::read("units_list", names), (std::vector<std::string>{"kg", "pièce"}));

    EXPECT_NO_THROW(LocalJsonCache::write("units_list", Json::array()));
    EXPECT_EQ(contentOf("units_list"), "[]");
    // The replaced file leaves nothing behind in the folder.
    EXPECT_EQ(QDir(cacheDir()).entryList(QDir::Files), QStringList{"units_list.json"});
}

TEST_F(LocalJsonCacheTest, TextThatIsNotJsonReadsAsNothingUntilTheNextWriteReplacesIt) {
    putText("quotes_list", "[{\"id\": 1,");
    EXPECT_FALSE(LocalJsonCache::readJson("quotes_list"));
    LocalJsonCache::write("quotes_list", Json::array({Json{{"id", 2}}}));
    EXPECT_EQ(LocalJsonCache::readJson("quotes_list"), Json::array({Json{{"id", 2}}}));
}

TEST_F(LocalJsonCacheTest, AParseFunctionThatThrowsGivesNothing) {
    LocalJsonCache::write("users_list", Json::array({Json{{"id", 1}}}));  // no "name"
    EXPECT_FALSE(LocalJsonCache::read("users_list", names));
}

TEST_F(LocalJsonCacheTest, AWriteThatFailsKeepsThePreviousList) {
    const Json before = Json::array({Json{{"id", 1}, {"name", "kg"}}});
    LocalJsonCache::write("units_list", before);
    const Json broken = Json::array({Json{{"name", std::string("bad \xff utf-8")}}});
    EXPECT_THROW(LocalJsonCache::write("units_list", broken), FileWriteError);
    EXPECT_EQ(LocalJsonCache::readJson("units_list"), before);
}

// A record list is a copy for showing the records offline: a write it cannot make (here text that
// is not UTF-8, or a folder where its file goes) leaves the file as it was and does not fail the
// operation that changed the records.
TEST_F(LocalJsonCacheTest, ARecordListCopyThatCannotBeWrittenStaysAsItWas) {
    const JsonRecordList units("units_list", {"pin_code"});
    units.write(Json::array({Json{{"id", 1}, {"name", "kg"}, {"pin_code", "1234"}}}));
    const QByteArray before = contentOf("units_list");
    EXPECT_EQ(before, QByteArray(R"([{"id":1,"name":"kg"}])")) << "secret fields never reach the file";

    EXPECT_NO_THROW(units.append(Json{{"id", 2}, {"name", std::string("bad \xff utf-8")}}));
    EXPECT_EQ(contentOf("units_list"), before);

    const QString file = LocalJsonCache::file("units_list");
    ASSERT_TRUE(QFile::rename(file, file + ".kept"));
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_NO_THROW(units.patch(1, Json{{"name", "g"}}));
    EXPECT_NO_THROW(units.remove(1));
    EXPECT_TRUE(QFileInfo(file).isDir());
}
