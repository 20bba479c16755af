#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/i18n/locale_hook.h"
#include "fake_clock.h"
#include "features/auth/data/auth_local_data_source_impl.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/data/pin_attempt_store.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

TEST(PinLockoutPolicy, FourFreeTriesThen30SecondsDoublingUpToADay) {
    const std::pair<int, long> cases[] = {{0, 0},   {1, 0},    {4, 0},      {5, 30},      {6, 60},
                                          {7, 120}, {10, 960}, {17, 86400}, {1000, 86400}};
    for (const auto& [failures, seconds] : cases)
        EXPECT_EQ(PinLockoutPolicy::waitAfter(failures).count(), seconds) << failures << " wrong PINs";
}

// The wait is told in the interface's language with the plural form its count takes: Arabic has one
// for one second, one for two, one for three to ten and one for eleven and more.
TEST(PinLockedFailure, TheWaitIsToldWithThePluralFormOfTheLanguage) {
    const QDateTime now(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);
    const struct {
        const char* language;
        int seconds;
        const char* text;
    } cases[] = {
        {"en", 1, "Try again in 1 s."},           {"en", 27, "Try again in 27 s."},
        {"fr", 1, "Réessayez dans 1 s."},         {"fr", 30, "Réessayez dans 30 s."},
        {"ar", 1, "حاول مجددًا بعد ثانية واحدة."}, {"ar", 2, "حاول مجددًا بعد ثانيتين."},
        {"ar", 3, "حاول مجددًا بعد 3 ثوانٍ."},      {"ar", 11, "حاول مجددًا بعد 11 ثانية."},
        {"ar", 100, "حاول مجددًا بعد 100 ثانية."},
    };
    for (const auto& c : cases) {
        localeHook() = [language = QString::fromLatin1(c.language)] { return std::optional(language); };
        EXPECT_EQ(PinLockedFailure::waitText(now.addSecs(c.seconds), now), QString::fromUtf8(c.text))
            << c.language << " " << c.seconds;
    }
    localeHook() = [] { return std::optional<QString>("fr"); };
    EXPECT_EQ(PinLockedFailure(now.addSecs(60), now).message(),
              QString::fromUtf8("Trop de codes PIN erronés. Réessayez dans 60 s."));
    localeHook() = nullptr;
}

// The repository as the registry builds it, with its wrong-PIN counts in an in-memory encrypted
// store, on a fake clock.
class PinLockoutTest : public ::testing::Test {
protected:
    test::FakeClock clock;
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    const std::shared_ptr<Clock> clockRef{std::shared_ptr<void>(), &clock};
    User amina{7, "Amina", "", "1234", "cashier", {}, {}};
    User youssef{8, "Youssef", "", "5678", "cashier", {}, {}};

    std::shared_ptr<AuthRepositoryImpl> repository() {
        return std::make_shared<AuthRepositoryImpl>(std::make_shared<AuthLocalDataSourceImpl>(store), nullptr,
                                                    nullptr,
                                                    std::make_shared<PinAttemptStore>(store, clockRef));
    }

    // "ok", "wrong" or "locked": what one PIN try gives.
    static std::string attempt(AuthRepositoryImpl& repo, const User& user, const QString& pin) {
        try {
            return test::await(repo.loginWithPin(user, pin)) ? "ok" : "none";
        } catch (const PinLockedFailure&) {
            return "locked";
        } catch (const CacheFailure& f) {
            EXPECT_EQ(f.message(), "Invalid PIN");
            return "wrong";
        }
    }
};

TEST_F(PinLockoutTest, TenWrongPinsAtTwoASecondThenTheRightOneDoesNotSignInAtOnce) {
    auto repo = repository();
    std::vector<std::string> outcomes;
    for (int i = 0; i < 10; ++i) {
        outcomes.push_back(attempt(*repo, amina, "0000"));
        clock.advance(500ms);
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"wrong", "wrong", "wrong", "wrong", "locked", "locked",
                                                  "locked", "locked", "locked", "locked"}));
    EXPECT_EQ(attempt(*repo, amina, "1234"), "locked") << "the right PIN waits like any other";
    EXPECT_FALSE(store->containsKey("CURRENT_USER"));

    // Tries during the wait were not compared, so they did not lengthen it: 30 s from the fifth.
    try {
        test::await(repo->loginWithPin(amina, "1234"));
        FAIL() << "still locked";
    } catch (const PinLockedFailure& f) {
        EXPECT_EQ(f.retryAt(), QDateTime(QDate(2026, 1, 15), QTime(10, 0, 32), Qt::UTC));
        EXPECT_EQ(f.message(), "Too many wrong PINs. Try again in 27 s.");
    }
    clock.advance(27s);
    EXPECT_EQ(attempt(*repo, amina, "1234"), "ok");
    EXPECT_TRUE(store->containsKey("CURRENT_USER"));
}

TEST_F(PinLockoutTest, EachFurtherWrongPinDoublesTheWaitAndTheCountSurvivesARestart) {
    {
        auto repo = repository();
        for (int i = 0; i < 5; ++i) attempt(*repo, amina, "0000");
    }
    auto restarted = repository();  // a new process over the same encrypted store
    EXPECT_EQ(attempt(*restarted, amina, "1234"), "locked");
    clock.advance(30s);
    EXPECT_EQ(attempt(*restarted, amina, "9999"), "locked") << "the sixth wrong PIN starts a 60 s wait";
    clock.advance(59s);
    EXPECT_EQ(attempt(*restarted, amina, "1234"), "locked");
    clock.advance(1s);
    EXPECT_EQ(attempt(*restarted, amina, "1234"), "ok");
}

TEST_F(PinLockoutTest, ARightPinStartsTheCountAgainAndUsersCountApart) {
    auto repo = repository();
    for (int i = 0; i < 4; ++i) attempt(*repo, amina, "0000");
    EXPECT_EQ(attempt(*repo, amina, "1234"), "ok");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(attempt(*repo, amina, "0000"), "wrong");

    for (int i = 0; i < 5; ++i) attempt(*repo, youssef, "0000");
    EXPECT_EQ(attempt(*repo, youssef, "5678"), "locked");
    EXPECT_EQ(attempt(*repo, amina, "1234"), "ok") << "another user's wrong PINs do not lock Amina";
}

// The wait is measured on the machine's own clock: setting the wall clock back or ahead, restarting
// the program with the clock ahead, or restarting the machine never stretches a wait beyond its
// length nor ends it early (after a restart of the machine it begins again, whole).
TEST_F(PinLockoutTest, TheWaitNeitherStretchesNorEndsEarlyWhateverTheClockOrARestartDoes) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;  // 10 s into the 30 s wait
        bool restartProgram;
        std::chrono::seconds left;  // what remains of the wait
    };
    const Case cases[] = {
        {"the clock set back a day", [&] { clock.setNow(clock.now().addDays(-1)); }, false, 20s},
        {"the clock set a day ahead", [&] { clock.setNow(clock.now().addDays(1)); }, false, 20s},
        {"a restart with the clock an hour ahead", [&] { clock.setNow(clock.now().addSecs(3600)); }, true,
         20s},
        {"a restart with the clock an hour back", [&] { clock.setNow(clock.now().addSecs(-3600)); }, true,
         20s},
        {"a restart of the machine with the clock an hour ahead",
         [&] {
             clock.restartMachine();
             clock.setNow(clock.now().addSecs(3600));
         },
         true, 30s},
    };
    std::int64_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const User cashier{++id, "Cashier", "", "2468", "cashier", {}, {}};
        auto repo = repository();
        for (int i = 0; i < 5; ++i) attempt(*repo, cashier, "0000");
        clock.advance(10s);
        c.meanwhile();
        if (c.restartProgram) repo = repository();

        try {
            test::await(repo->loginWithPin(cashier, "2468"));
            ADD_FAILURE() << "signed in while the wait lasts";
        } catch (const PinLockedFailure& f) {
            EXPECT_EQ(clock.now().msecsTo(f.retryAt()), std::chrono::milliseconds(c.left).count())
                << f.message().toStdString();
        }
        clock.advance(c.left - 1s);
        EXPECT_EQ(attempt(*repo, cashier, "2468"), "locked");
        clock.advance(1s);
        EXPECT_EQ(attempt(*repo, cashier, "2468"), "ok");
    }
}

TEST_F(PinLockoutTest, AnUnreadableStoredCountCountsAsNone) {
    store->write(kPinAttemptsKey, "not json");
    auto repo = repository();
    EXPECT_EQ(attempt(*repo, amina, "0000"), "wrong");
    EXPECT_EQ(attempt(*repo, amina, "1234"), "ok");
}

}  // namespace
