/*
 * Checks how a service locator builds, hands out and lists shared instances by type, and how a
 * table of numbered rows feeds registrations into it. Store, Repository and Machine form a chain
 * in which each later type holds a shared pointer to the one before, so looking up a Machine can
 * pull in the others from inside the builders. The fixture works on the locator that sl() returns,
 * which the table's builders also reach, and it is emptied around each test because registering a
 * type twice is an error.
 */
#include <gtest/gtest.h>

#include "core/di/registry_table.h"
#include "core/di/service_locator.h"

using namespace kv;

namespace {

struct Store {
    int id;
};
struct Repository {
    std::shared_ptr<Store> store;
};
struct Machine {
    std::shared_ptr<Repository> repository;
};
struct NeverRegistered {};

class ServiceLocatorTest : public ::testing::Test {
protected:
    ServiceLocator& locator = sl();
    void SetUp() override { locator.reset(); }
    // Many builders capture locals of the test body by reference, so none may stay registered once
    // the body has returned.
    void TearDown() override { locator.reset(); }
};

TEST_F(ServiceLocatorTest, KindsBuildWhenTheySay) {
    int storeBuilds = 0, repoBuilds = 0, machineBuilds = 0;
    // The build count doubles as the id, so finding id 1 at the end shows that the first Store is
    // still the one handed out.
    locator.registerEagerSingleton<Store>([&] { return std::make_shared<Store>(Store{++storeBuilds}); });
    EXPECT_EQ(storeBuilds, 1) << "an eager singleton is built at registration";

    locator.registerLazySingleton<Repository>([&] {
        ++repoBuilds;
        // This lookup runs while the locator is still inside get<Machine>() and get<Repository>(),
        // so lookups have to nest.
        return std::make_shared<Repository>(Repository{locator.get<Store>()});
    });
    locator.registerFactory<Machine>([&] {
        ++machineBuilds;
        return std::make_shared<Machine>(Machine{locator.get<Repository>()});
    });
    EXPECT_EQ(repoBuilds, 0) << "a lazy singleton waits for its first lookup";

    auto m1 = locator.get<Machine>();
    auto m2 = locator.get<Machine>();
    EXPECT_NE(m1, m2) << "two lookups of a factory give two instances";
    EXPECT_EQ(machineBuilds, 2);
    EXPECT_EQ(repoBuilds, 1) << "the factory's builder fetched the lazy singleton, built once";
    EXPECT_EQ(m1->repository, m2->repository);
    EXPECT_EQ(locator.get<Repository>(), m1->repository);
    EXPECT_EQ(locator.get<Store>()->id, 1);
    EXPECT_EQ(storeBuilds, 1);
}

TEST_F(ServiceLocatorTest, RegisteredInstanceIsReturnedAsItIs) {
    auto store = std::make_shared<Store>(Store{42});
    EXPECT_FALSE(locator.isRegistered<Store>());
    locator.registerSingleton<Store>(store);
    EXPECT_TRUE(locator.isRegistered<Store>());
    EXPECT_EQ(locator.get<Store>(), store);
}

TEST_F(ServiceLocatorTest, UnregisteredLookupIsAProgrammingErrorNamingTheType) {
    try {
        // FAIL is reached only if the lookup returns; a different exception type would also fail
        // the test, because only logic_error is caught.
        locator.get<NeverRegistered>();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("NeverRegistered"), std::string::npos) << e.what();
    }
}

TEST_F(ServiceLocatorTest, RegisteringATypeTwiceIsAnError) {
    locator.registerFactory<Store>([] { return std::make_shared<Store>(); });
    // The second registration is of another kind, which shows that uniqueness goes by type alone.
    EXPECT_THROW(locator.registerLazySingleton<Store>([] { return std::make_shared<Store>(); }),
                 std::logic_error);
}

TEST_F(ServiceLocatorTest, LazySingletonThatNeedsItselfIsReportedNotLooped) {
    locator.registerLazySingleton<Store>([&] {
        // Asks for Store while its first build is still running. The logic_error has to pass
        // through this builder and out of the outer get.
        locator.get<Store>();
        return std::make_shared<Store>();
    });
    EXPECT_THROW(locator.get<Store>(), std::logic_error);
}

TEST_F(ServiceLocatorTest, FailedLazyBuildCanBeRetried) {
    bool fail = true;
    locator.registerLazySingleton<Store>([&] {
        if (fail) throw std::runtime_error("not yet");
        return std::make_shared<Store>(Store{7});
    });
    EXPECT_THROW(locator.get<Store>(), std::runtime_error);
    // The builder sees this change because it holds fail by reference. The failed build must not
    // leave Store marked as being built, or the retry would be reported as a cycle.
    fail = false;
    EXPECT_EQ(locator.get<Store>()->id, 7);
}

TEST_F(ServiceLocatorTest, RegistrationsAreListedInOrder) {
    locator.registerEagerSingleton<Store>([] { return std::make_shared<Store>(); });
    // Machine comes before Repository here, so the expected list matches neither the alphabet nor
    // the chain of dependencies, only the order of the calls.
    locator.registerFactory<Machine>([] { return std::make_shared<Machine>(); });
    locator.registerLazySingleton<Repository>([] { return std::make_shared<Repository>(); });
    const auto regs = locator.registrations();
    ASSERT_EQ(regs.size(), 3u);
    EXPECT_NE(regs[0].type.find("Store"), std::string::npos);
    EXPECT_EQ(regs[1].kind, ServiceLocator::Kind::Factory);
    EXPECT_EQ(regs[2].kind, ServiceLocator::Kind::Lazy);
}

// Two features give their rows interleaved; the table registers them in row order, and an eager
// singleton finds the rows before it registered, whoever gave them.
TEST_F(ServiceLocatorTest, ARegistryTableRegistersByRowWhoeverGaveTheRows) {
    RegistryTable table;
    std::vector<std::string> steps;
    // "feature A": rows 1 and 3 and a wiring step; "feature B": row 2 and a second entry at row 3.
    table.lazy<Store>(1, [] { return std::make_shared<Store>(Store{7}); });
    // Given before row 2 but built during registerAll, this eager builder needs Repository from
    // row 2, which in turn needs Store from row 1.
    table.eager<Machine>(3, [] { return std::make_shared<Machine>(Machine{sl().get<Repository>()}); });
    table.add(RegistryTable::kWiring, [&](ServiceLocator&) { steps.push_back("wire A"); });
    table.add(RegistryTable::kWiring, [&](ServiceLocator& s) {
        steps.push_back(s.isRegistered<NeverRegistered>() ? "wire B after the background" : "wire B");
    });
    // Added after both wiring steps yet run before them: "wire B after the background" is logged
    // only if NeverRegistered is already there.
    table.add(RegistryTable::kBackground, [&](ServiceLocator& s) {
        s.registerSingleton<NeverRegistered>(std::make_shared<NeverRegistered>());
    });
    table.lazy<Repository>(2, [] { return std::make_shared<Repository>(Repository{sl().get<Store>()}); });
    table.add(3, [&](ServiceLocator&) { steps.push_back("row 3, second"); });

    table.registerAll(locator);

    std::vector<ServiceLocator::Kind> kinds;
    for (const auto& r : locator.registrations()) kinds.push_back(r.kind);
    using K = ServiceLocator::Kind;
    // Rows 1 and 2 give the two Lazy entries, row 3 the Eager one, and the background step the
    // Instance.
    EXPECT_EQ(kinds, (std::vector<K>{K::Lazy, K::Lazy, K::Eager, K::Instance}));
    EXPECT_EQ(locator.get<Machine>()->repository->store->id, 7);
    EXPECT_EQ(steps, (std::vector<std::string>{"row 3, second", "wire A", "wire B after the background"}));
}

}  // namespace
