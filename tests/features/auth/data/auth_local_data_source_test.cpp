#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "features/auth/data/auth_local_data_source_impl.h"
#include "memory_secure_store.h"

using namespace kv;

namespace {

class AuthLocalDataSourceTest : public ::testing::Test {
protected:
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    AuthLocalDataSourceImpl local{store};

    const UserDto salma{2, "Salma", "s@shop.example", "2222", "branch_admin", "Maarif", "Atlas"};
    const UserDto mehdi{5, "Mehdi", "m@shop.example", {}, "cashier", {}, {}};
};

}  // namespace

TEST_F(AuthLocalDataSourceTest, TheCachedListReadsBackInStoredOrder) {
    EXPECT_TRUE(local.getCachedUsers().isEmpty()) << "nothing cached yet";

    local.cacheUsers({mehdi, salma});
    EXPECT_EQ(store->entries.at("CACHED_USERS_list"),
              R"([{"id":5,"name":"Mehdi","email":"m@shop.example","pin_code":null,"role":"cashier",)"
              R"("branch_name":null,"tenant_name":null},)"
              R"({"id":2,"name":"Salma","email":"s@shop.example","pin_code":"2222","role":"branch_admin",)"
              R"("branch_name":"Maarif","tenant_name":"Atlas"}])");
    EXPECT_EQ(local.getCachedUsers(), (QList<UserDto>{mehdi, salma}));

    local.cacheUsers({});
    EXPECT_EQ(store->entries.at("CACHED_USERS_list"), "[]");
    EXPECT_TRUE(local.getCachedUsers().isEmpty());
}

TEST_F(AuthLocalDataSourceTest, AnUnreadableCachedValueFailsTheRead) {
    for (const char* text :
         {"", "not json", "{\"data\":[]}", "[{\"id\":\"5\",\"name\":\"M\",\"email\":\"m@x\"}]",
          "[{\"id\":5,\"name\":\"M\",\"email\":\"m@x\"}, 5]", "null"}) {
        SCOPED_TRACE(text);
        store->entries["CACHED_USERS_list"] = text;
        EXPECT_THROW(local.getCachedUsers(), Exception);
    }
}

TEST_F(AuthLocalDataSourceTest, TheCurrentUserIsWrittenAndForgotten) {
    local.cacheCurrentUser(salma);
    EXPECT_EQ(UserDto::fromJson(Json::parse(store->entries.at("CURRENT_USER").toStdString())), salma);
    local.clearCurrentUser();
    EXPECT_FALSE(store->entries.contains("CURRENT_USER"));
    EXPECT_NO_THROW(local.clearCurrentUser()) << "forgetting twice is harmless";
}

TEST_F(AuthLocalDataSourceTest, StoreErrorsReachTheCallerUnchanged) {
    store->failAll = true;
    EXPECT_THROW(local.getCachedUsers(), SecureStoreError);
    EXPECT_THROW(local.cacheUsers({salma}), SecureStoreError);
    EXPECT_THROW(local.cacheCurrentUser(salma), SecureStoreError);
    EXPECT_THROW(local.clearCurrentUser(), SecureStoreError);
}
