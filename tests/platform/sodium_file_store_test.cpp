#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/sodium_file_store.h"
#include "test_env.h"

using namespace kv;

namespace {

class SodiumFileStoreTest : public ::testing::Test {
protected:
    test::TempHome home;
    QString dataFile = QDir(home.path()).filePath("data/secure_store.kvs");
    QString keyFile = QDir(home.path()).filePath("config/secure_store.key");
    SodiumFileStore open() { return SodiumFileStore(dataFile, keyFile); }
};

TEST_F(SodiumFileStoreTest, RoundTripSurvivesARestart) {
    {
        auto store = open();
        EXPECT_FALSE(store.containsKey("general_language"));
        EXPECT_EQ(store.read("general_language"), std::nullopt);
        store.write("general_language", "ar");
        store.write("cached_terminal", QString::fromUtf8("{\"name\":\"caisse – 1\"}"));
        store.write("gone", "x");
        store.remove("gone");
        store.remove("never-there");
    }
    auto reopened = open();
    EXPECT_EQ(reopened.read("general_language"), "ar");
    EXPECT_EQ(reopened.read("cached_terminal"), QString::fromUtf8("{\"name\":\"caisse – 1\"}"));
    EXPECT_FALSE(reopened.containsKey("gone"));
}

TEST_F(SodiumFileStoreTest, SeveralValuesAreWrittenAndReadTogether) {
    {
        auto store = open();
        store.write("kept", "old");
        store.writeMany({{"a", "1"}, {"b", ""}, {"kept", "new"}});
    }
    auto reopened = open();
    const auto values = reopened.readMany({"a", "b", "kept", "missing"});
    const std::map<QString, QString> expected{{"a", "1"}, {"b", ""}, {"kept", "new"}};
    EXPECT_EQ(values, expected);
}

TEST_F(SodiumFileStoreTest, ValuesAreNotReadableInTheFile) {
    open().write("token", "super-secret-token-value");
    QFile f(dataFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("super-secret"));
}

TEST_F(SodiumFileStoreTest, KeyFileIsPrivateToItsOwner) {
    open().write("a", "b");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);
    EXPECT_NE(QFileInfo(keyFile).absolutePath(), QFileInfo(dataFile).absolutePath());
}

TEST_F(SodiumFileStoreTest, TamperedFileIsAnErrorAndIsLeftAsItIs) {
    open().write("a", "b");
    QFile f(dataFile);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 0x01);
    f.seek(0);
    f.write(bytes);
    f.close();

    auto store = open();
    EXPECT_THROW(store.read("a"), SecureStoreError);
    EXPECT_THROW(store.write("c", "d"), SecureStoreError);
    QFile again(dataFile);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
}

TEST_F(SodiumFileStoreTest, LostKeyIsAnErrorNotAFreshStore) {
    open().write("a", "b");
    QFile::remove(keyFile);
    auto store = open();
    EXPECT_THROW(store.containsKey("a"), SecureStoreError);
    EXPECT_FALSE(QFile::exists(keyFile));
}

TEST_F(SodiumFileStoreTest, GarbageFileIsAnError) {
    open().write("a", "b");
    QFile f(dataFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a store");
    f.close();
    EXPECT_THROW(open().read("a"), SecureStoreError);
}

TEST_F(SodiumFileStoreTest, LooseKeyFileModeIsTightened) {
    open().write("a", "b");
    ::chmod(QFile::encodeName(keyFile).constData(), 0644);
    EXPECT_EQ(open().read("a"), "b");
    struct stat st {};
    ::stat(QFile::encodeName(keyFile).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
