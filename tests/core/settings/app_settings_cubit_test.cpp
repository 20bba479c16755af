/*
 * Checks how the language, currency and accent choices are loaded, saved, backed up and turned
 * into interface values. Loading reads three keys from the store and turns to a JSON backup file
 * when none is stored or the store can't be read; saving writes the store first, then the backup,
 * and publishes the state last. Branch defaults fill in only what is not stored and write nothing.
 * The tests put each cubit on an in-memory store and a temporary folder, so they can make chosen
 * writes fail and then compare the state, the store and the file.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/settings/app_settings_cubit.h"
#include "memory_secure_store.h"
#include "platform/private_file.h"
#include "test_env.h"

namespace kv {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// AppSettingsState; elsewhere, failures would print without the readable text.
void PrintTo(const AppSettingsState& s, std::ostream* os) {
    *os << s.toString().toStdString();
}
}  // namespace kv

using namespace kv;

namespace {

using Writes = std::vector<std::pair<QString, QString>>;

QString readFile(const QString& path) {
    QFile f(path);
    // A file that can't be opened reads as empty text, so a missing backup shows up as a failed
    // comparison.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    // A fatal assertion returns only from this helper, which must therefore be void; the calling
    // test records the failure and goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class AppSettingsTest : public ::testing::Test {
protected:
    // Building a cubit installs the process-wide locale hook, so the previous one is kept here and
    // put back afterwards.
    void SetUp() override { savedHook_ = localeHook(); }
    void TearDown() override { localeHook() = savedHook_; }

    std::shared_ptr<AppSettingsCubit> makeCubit() {
        return std::make_shared<AppSettingsCubit>(store, home.path());
    }
    QString backupPath() const { return QDir(home.path()).filePath("app_settings_backup.json"); }

    test::TempHome home;
    // Shared with the cubits, so a test can change entries or switch on failures behind a cubit
    // that is already built.
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();

private:
    LocaleHook savedHook_;
};

// ---- Loading ----

struct LoadCase {
    const char* name;
    std::map<QString, QString> stored;
    // nullopt means there is no file at all, which differs from a file whose content is unusable.
    std::optional<QByteArray> backup;
    bool storeUnreadable = false;
    // Keys whose writes are refused while the others still go through.
    QSet<QString> failWrites = {};
    AppSettingsState expected;
    // The writes made by load alone, in the order they are made.
    Writes expectedWrites;
};

// These must stay above kLoadCases: both are set up at program start in the order they stand in
// the file, and the table copies these keys into its maps.
const QString L = "general_language", C = "general_currency", A = "general_accent";

// Clamping applies to the state, not to what a restore writes: a backup accent of 9 shows as 5,
// yet "9" goes into the store. A restore writes language, currency, accent and stops at the first
// refusal, so with the currency refused only the language is stored, while the state still takes
// all three from the backup.
const LoadCase kLoadCases[] = {
    {"first run: defaults, nothing written", {}, std::nullopt, false, {}, {"en", "DH", 0}, {}},
    {"all three stored", {{L, "fr"}, {C, "EUR"}, {A, "3"}}, std::nullopt, false, {}, {"fr", "EUR", 3}, {}},
    {"accent 7 is brought down to 5", {{L, "en"}, {A, "7"}}, std::nullopt, false, {}, {"en", "DH", 5}, {}},
    {"accent -3 is brought up to 0", {{L, "en"}, {A, "-3"}}, std::nullopt, false, {}, {"en", "DH", 0}, {}},
    {"accent that is not a number is 0", {{L, "ar"}, {A, "x"}}, std::nullopt, false, {}, {"ar", "DH", 0}, {}},
    {"accent with a fraction is 0", {{A, "2.5"}}, std::nullopt, false, {}, {"en", "DH", 0}, {}},
    {"one key stored: the backup is not read",
     {{C, "EUR"}},
     R"({"locale":"ar","currency":"DH","accent":4})",
     false,
     {},
     {"en", "EUR", 0},
     {}},
    {"nothing stored: the backup is restored into the store (stored accent unclamped)",
     {},
     R"({"locale":"ar","currency":"DH","accent":9})",
     false,
     {},
     {"ar", "DH", 5},
     {{L, "ar"}, {C, "DH"}, {A, "9"}}},
    {"backup with a missing currency and a null accent: only the language is restored",
     {},
     R"({"locale":"fr","accent":null})",
     false,
     {},
     {"fr", "DH", 0},
     {{L, "fr"}}},
    {"backup with fields that are not text: they count as absent",
     {},
     R"({"locale":7,"currency":"MAD","accent":"2"})",
     false,
     {},
     {"en", "MAD", 2},
     {{C, "MAD"}, {A, "2"}}},
    {"backup that is not JSON", {}, "{\"locale\":", false, {}, {"en", "DH", 0}, {}},
    {"backup that is not an object", {}, R"(["fr","DH",2])", false, {}, {"en", "DH", 0}, {}},
    {"unreadable store: the backup is used and nothing is written",
     {{L, "en"}},
     R"({"locale":"fr","currency":"DH","accent":2})",
     true,
     {},
     {"fr", "DH", 2},
     {}},
    {"unreadable store and no backup: defaults", {{L, "fr"}}, std::nullopt, true, {}, {"en", "DH", 0}, {}},
    {"restoring the backup fails half way: the backup's choices still show",
     {},
     R"({"locale":"ar","currency":"EUR","accent":1})",
     false,
     {C},
     {"ar", "EUR", 1},
     {{L, "ar"}}},
};

TEST_F(AppSettingsTest, LoadCases) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and store, so a backup or write from one row can't affect
        // the next.
        test::TempHome caseHome;
        auto caseStore = std::make_shared<test::MemorySecureStore>();
        // Set directly and not through a write, so the log compared below starts empty.
        caseStore->entries = c.stored;
        caseStore->failAll = c.storeUnreadable;
        caseStore->failWrites = c.failWrites;
        const QString backup = QDir(caseHome.path()).filePath("app_settings_backup.json");
        if (c.backup) writeFile(backup, *c.backup);

        auto cubit = std::make_shared<AppSettingsCubit>(caseStore, caseHome.path());
        EXPECT_NO_THROW(cubit->load());

        EXPECT_EQ(cubit->state(), c.expected);
        EXPECT_EQ(caseStore->writes, c.expectedWrites);
        // Loading never writes the backup file.
        EXPECT_EQ(QFile::exists(backup), c.backup.has_value());
    }
}

TEST_F(AppSettingsTest, StartsOnDefaultsAndPublishesTheLoadedState) {
    store->entries = {{L, "ar"}, {C, "EUR"}, {A, "1"}};
    auto cubit = makeCubit();
    // The constructor does not read the store: the stored "ar" and "EUR" show only after load.
    EXPECT_EQ(cubit->state(), (AppSettingsState{"en", "DH", 0}));

    std::vector<AppSettingsState> seen;
    auto sub = cubit->listen([&](const AppSettingsState& s) { seen.push_back(s); });
    cubit->load();
    // One entry means that the three values arrive as a single change, and that listening alone
    // does not deliver the current state.
    EXPECT_EQ(seen, (std::vector<AppSettingsState>{{"ar", "EUR", 1}}));
}

// ---- Saving ----

TEST_F(AppSettingsTest, SaveAllStoresTheChoicesWritesTheBackupAndPublishes) {
    auto cubit = makeCubit();
    cubit->saveAll("fr", "DH", 2);

    EXPECT_EQ(cubit->state(), (AppSettingsState{"fr", "DH", 2}));
    // One change, logged in key order.
    EXPECT_EQ(store->writes, (Writes{{A, "2"}, {C, "DH"}, {L, "fr"}}));
    // The whole text is compared, so field order, the lack of spaces and the accent as a number
    // all count. A QJsonObject would put its keys in sorted order, with accent first.
    EXPECT_EQ(readFile(backupPath()), R"({"locale":"fr","currency":"DH","accent":2})");

    // Saving again replaces the whole file.
    cubit->saveAll("ar", "د.م.", 9);
    // A saved accent is clamped before it is stored: 9 becomes 5 in the state, the store and the
    // backup alike, unlike the raw value that a restore writes.
    EXPECT_EQ(cubit->state(), (AppSettingsState{"ar", "د.م.", 5}));
    EXPECT_EQ(store->entries[A], "5");
    EXPECT_EQ(readFile(backupPath()), R"({"locale":"ar","currency":"د.م.","accent":5})");
}

TEST_F(AppSettingsTest, ChoicesSurviveALostStoreThroughTheBackup) {
    // The temporary cubit is gone after this statement, and the next one gets an empty store, so
    // only the file in home can carry the choices over.
    makeCubit()->saveAll("ar", "EUR", 4);

    auto freshStore = std::make_shared<test::MemorySecureStore>();
    auto next = std::make_shared<AppSettingsCubit>(freshStore, home.path());
    next->load();
    EXPECT_EQ(next->state(), (AppSettingsState{"ar", "EUR", 4}));
    EXPECT_EQ(freshStore->entries, (std::map<QString, QString>{{L, "ar"}, {C, "EUR"}, {A, "4"}}));
}

TEST_F(AppSettingsTest, AFailedStoreWriteChangesNeitherStateNorBackup) {
    auto cubit = makeCubit();
    cubit->saveAll("fr", "DH", 1);
    // Drops the log of the first save, so that an empty log below speaks for the refused save
    // alone.
    store->writes.clear();
    // The currency comes between accent and language in key order. If the keys were written one by
    // one, the accent would already be "3" when the refusal came.
    store->failWrites = {C};

    EXPECT_THROW(cubit->saveAll("ar", "EUR", 3), SecureStoreError);
    EXPECT_EQ(cubit->state(), (AppSettingsState{"fr", "DH", 1}));
    EXPECT_EQ(readFile(backupPath()), R"({"locale":"fr","currency":"DH","accent":1})");
    // Nothing of the refused change is stored: the three choices go together or not at all.
    EXPECT_TRUE(store->writes.empty());
    EXPECT_EQ(store->entries[L], "fr");
    EXPECT_EQ(store->entries[A], "1");
}

TEST_F(AppSettingsTest, ABackupThatCannotBeWrittenFailsTheSave) {
    const QString blocked = QDir(home.path()).filePath("not_a_folder");
    // A plain file where the folder should be makes the backup impossible to write without relying
    // on access rights.
    writeFile(blocked, "x");
    auto cubit = std::make_shared<AppSettingsCubit>(store, blocked);

    EXPECT_THROW(cubit->saveAll("fr", "EUR", 2), FileWriteError);
    // Not shown as saved; the store has the choices for the next start.
    EXPECT_EQ(cubit->state(), AppSettingsState{});
    EXPECT_EQ(store->entries[L], "fr");
}

TEST_F(AppSettingsTest, BackupFileSitsInTheApplicationSupportFolderByDefault) {
    // Without a folder argument the path comes from AppPaths; the second check shows that it falls
    // inside the temporary home.
    AppSettingsCubit cubit(store);
    EXPECT_EQ(cubit.backupFilePath(), AppPaths::appSupportDir() + "/app_settings_backup.json");
    EXPECT_TRUE(cubit.backupFilePath().startsWith(home.path()));
}

// ---- Branch defaults ----

struct BranchCase {
    const char* name;
    std::map<QString, QString> stored;
    // Currency comes first here and in applyBranchDefaults, but the locale comes first in
    // AppSettingsState. All are QString, so a swap would compile unnoticed.
    QString offeredCurrency, offeredLocale;
    AppSettingsState expected;
};

TEST_F(AppSettingsTest, BranchDefaultsYieldToStoredChoices) {
    const BranchCase cases[] = {
        {"nothing stored: the branch's values apply", {}, "EUR", "fr", {"fr", "EUR", 3}},
        {"currency stored: only the language applies", {{C, "MAD"}}, "EUR", "fr", {"fr", "MAD", 3}},
        {"language stored: only the currency applies", {{L, "ar"}}, "EUR", "fr", {"ar", "EUR", 3}},
        {"both stored: nothing changes", {{L, "ar"}, {C, "MAD"}}, "EUR", "fr", {"ar", "MAD", 3}},
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto caseStore = std::make_shared<test::MemorySecureStore>();
        caseStore->entries = c.stored;
        // Stored in every case, to show that branch defaults leave the accent alone and that a
        // stored accent does not count as a choice of language or currency.
        caseStore->entries[A] = "3";
        auto cubit = std::make_shared<AppSettingsCubit>(caseStore, home.path());
        cubit->load();
        caseStore->writes.clear();

        cubit->applyBranchDefaults(c.offeredCurrency, c.offeredLocale);
        EXPECT_EQ(cubit->state(), c.expected);
        // The offered values live in the state only. Writing them would make them look like the
        // user's own choices at the next load.
        EXPECT_TRUE(caseStore->writes.empty());
        EXPECT_FALSE(QFile::exists(backupPath()));
    }
}

TEST_F(AppSettingsTest, BranchDefaultsEqualToTheStatePublishNothing) {
    auto cubit = makeCubit();
    int published = 0;
    auto sub = cubit->listen([&](const AppSettingsState&) { ++published; });
    // These equal the state the cubit starts with, so there is no change to tell listeners about.
    cubit->applyBranchDefaults("DH", "en");
    EXPECT_EQ(published, 0);
}

TEST_F(AppSettingsTest, BranchDefaultsLeaveTheStateAloneWhenTheStoreIsUnreadable) {
    auto cubit = makeCubit();
    store->failAll = true;
    // When the store can't say whether a choice exists, the current state is kept, so an offered
    // value never replaces a choice that may be stored.
    EXPECT_NO_THROW(cubit->applyBranchDefaults("EUR", "fr"));
    EXPECT_EQ(cubit->state(), (AppSettingsState{"en", "DH", 0}));
}

// ---- The state ----

TEST(AppSettingsState, AccentColourNamesAndClamping) {
    // Written out again on purpose: stored accents are indexes into this list, so reordering the
    // palette would change the colour of saved settings.
    const std::pair<quint32, std::string_view> palette[] = {{0xFF2563EB, "Blue"},   {0xFF7C3AED, "Purple"},
                                                            {0xFF16A34A, "Green"},  {0xFFDC2626, "Red"},
                                                            {0xFFEA580C, "Orange"}, {0xFF0D9488, "Teal"}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(AppSettingsState::accentPalette[i].argb, palette[i].first);
        EXPECT_EQ(AppSettingsState::accentPalette[i].name, palette[i].second);
    }
    // Index 2 is Green, 42 is held to 5 (Teal) and -1 to 0 (Blue). The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((AppSettingsState{"en", "DH", 2}.accentColor()), 0xFF16A34Au);
    EXPECT_EQ((AppSettingsState{"en", "DH", 42}.accentColor()), 0xFF0D9488u);
    EXPECT_EQ((AppSettingsState{"en", "DH", -1}.accentColor()), 0xFF2563EBu);
    // copyWith is given no accent and carries the old one over; 8 comes out equal to 5.
    EXPECT_EQ((AppSettingsState{"en", "DH", 8}.copyWith("fr", "EUR")), (AppSettingsState{"fr", "EUR", 5}));
}

TEST(AppSettingsState, TextFormAndInterfaceLocale) {
    EXPECT_EQ((AppSettingsState{"fr", "DH", 2}.toString()),
              "AppSettingsState(locale: fr, currency: DH, accent: 2)");
    EXPECT_EQ((AppSettingsState{"ar", "DH", 0}.uiLocale().language()), QLocale::Arabic);
    EXPECT_EQ((AppSettingsState{"ar", "DH", 0}.uiLocale().textDirection()), Qt::RightToLeft);
    EXPECT_EQ((AppSettingsState{"fr", "DH", 0}.uiLocale().language()), QLocale::French);
    EXPECT_EQ((AppSettingsState{"en", "DH", 0}.uiLocale().textDirection()), Qt::LeftToRight);
}

// ---- The language hook ----

TEST_F(AppSettingsTest, TheHookFollowsTheSettingsStateAndOutlivesItSafely) {
    // Cleared first, so a hook found below can only come from building the cubit.
    localeHook() = nullptr;
    auto cubit = makeCubit();
    ASSERT_TRUE(localeHook());
    EXPECT_EQ(localeHook()(), "en");

    cubit->saveAll("ar", "DH", 0);
    EXPECT_EQ(localeHook()(), "ar");
    EXPECT_EQ(kv::tr("cancel"), AppTranslations::tr("cancel", "ar"));

    // Drops the only owner. A hook that kept the cubit alive would still answer "ar"; instead it
    // gives nullopt, and tr falls back to the English text.
    cubit.reset();
    EXPECT_EQ(localeHook()(), std::nullopt);
    EXPECT_EQ(kv::tr("cancel"), "Cancel");
}

}  // namespace
