#include <gtest/gtest.h>

#include "core/network/api_config.h"
#include "test_env.h"

using namespace kv;

TEST(ApiConfigTest, ServerAddressesMustBeHttpsOrThisMachine) {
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
