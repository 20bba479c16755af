/*
 * Checks which server addresses ApiConfig accepts, how the base address is normalized and read
 * back, and that storing it leaves the rest of the settings file alone. The tests that store
 * something first create a TempHome and then go through AppPaths::settingsFile(), the INI file
 * that ApiConfig and HttpClientOptions also read.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include "core/network/api_config.h"
#include "core/network/http_client.h"
#include "platform/app_paths.h"
#include "test_env.h"

using namespace kv;

TEST(ApiConfigTest, ServerAddressesMustBeHttpsOrThisMachine) {
    // Plain http passes only for loopback: the whole 127.x.x.x block, ::1 and localhost in any
    // case. 127.0.0.1.example.com is an ordinary host name, so comparing the start of the text
    // would wrongly accept it. A user name or a query is refused even with https.
    const std::vector<std::pair<QString, bool>> cases = {
        {"https://backoffice.example.com/", true},
        {"https://backoffice.example.com:8443/pos", true},
        {"http://127.0.0.1:8787/", true},
        {"http://127.3.4.5/", true},
        {"http://[::1]:8787/", true},
        {"http://localhost:8787/", true},
        {"http://LocalHost/", true},
        {"http://backoffice.example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://10.0.0.5/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},
        {"backoffice.example.com", false},
        {"/api", false},
        {"", false},
        {"https://user:pw@backoffice.example.com/", false},
        {"https://backoffice.example.com/?tenant=1", false},
    };
    for (const auto& [address, accepted] : cases) {
        SCOPED_TRACE(address.toStdString());
        // checkServerAddress() returns an empty text for an accepted address.
        EXPECT_EQ(ApiConfig::checkServerAddress(QUrl(address)).isEmpty(), accepted);
    }
}

TEST(ApiConfigTest, BaseAddressIsStoredWithATrailingSlashAndReadBack) {
    test::TempHome home;
    EXPECT_EQ(ApiConfig::baseUrl(), "");
    ApiConfig::setBaseUrl(ApiConfig::normalizedBaseUrl(QUrl("https://bo.example.com/pos")));
    EXPECT_EQ(ApiConfig::baseUrl(), "https://bo.example.com/pos/");
    EXPECT_EQ(ApiConfig::normalizedBaseUrl(QUrl("http://127.0.0.1:8787")), "http://127.0.0.1:8787/");
    ApiConfig::setBaseUrl(" https://bo.example.com/edited ");  // by hand, without the final "/"
    EXPECT_EQ(ApiConfig::baseUrl(), "https://bo.example.com/edited/");
}

TEST(ApiConfigTest, StoringTheAddressKeepsEverythingElseInTheSettingsFile) {
    test::TempHome home;
    {
        // As an administrator may have written it, values with commas, quotes and accents included.
        QSettings edited(AppPaths::settingsFile(), QSettings::IniFormat);
        edited.setValue("network/connect_timeout_ms", 5000);
        edited.setValue("network/transfer_timeout_ms", "45000");
        edited.setValue("printing/queues", QStringList{"Caisse 1", "Bureau, étage"});
        edited.setValue("note", R"(a "quoted" \ text; with = signs)");
        edited.setValue("@odd key", "@value");
    }
    QSettings before(AppPaths::settingsFile(), QSettings::IniFormat);
    std::map<QString, QVariant> expected;
    for (const QString& key : before.allKeys()) expected[key] = before.value(key);
    // The base address is the one permitted difference, so a key that is lost, added or altered
    // makes the maps differ.
    expected[ApiConfig::baseUrlKey()] = "https://bo.example.com/";

    ApiConfig::setBaseUrl("https://bo.example.com/");

    QFile file(AppPaths::settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QTemporaryDir other;  // read by a QSettings that has never seen the file
    // QSettings objects on the same path share their state within a process, so reopening the
    // original could show remembered values instead of the bytes on disk.
    const QString copy = QDir(other.path()).filePath("settings.ini");
    QFile out(copy);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    // Closing flushes the copy before QSettings parses it.
    out.close();
    QSettings after(copy, QSettings::IniFormat);
    std::map<QString, QVariant> read;
    for (const QString& key : after.allKeys()) read[key] = after.value(key);
    EXPECT_EQ(read, expected) << text.toStdString();
    EXPECT_EQ(HttpClientOptions::fromSettings().connectTimeoutMs, 5000);
    // This timeout was stored as text, the other as a number; both must come out as integers.
    EXPECT_EQ(HttpClientOptions::fromSettings().transferTimeoutMs, 45000);
}
