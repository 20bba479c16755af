// What a customer owes reads the same here as at the back office once no sale to them is in doubt,
// whatever came between: a push the back office took but whose answer was lost, a pull before or
// after the push is tried again, a restart of the till, a push refused before anything was kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/catalog/data/customer_repository_impl.h"
#include "sync_test_support.h"

using namespace kv;
using namespace kv::fake;

namespace {

enum class Step {
    LostPush,     // the back office keeps the sale, then answers 500
    RefusedPush,  // the back office answers 500 and keeps nothing
    Push,
    Pull,  // a delta: the till pulled its catalogue once before the sale
    FullPull,
    Restart,  // the till's process ends and starts again on the same files
};

struct BalanceCase {
    const char* name;
    bool madeAtTill;  // a customer made at this till, else one the back office had already
    std::vector<Step> steps;
};

void PrintTo(const BalanceCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kName = "Salma Idrissi";

class CustomerBalanceTest : public test::SyncFixture, public ::testing::WithParamInterface<BalanceCase> {
protected:
    void run(Step step) {
        switch (step) {
            case Step::LostPush:
            case Step::RefusedPush: {
                FakeReply failed = FakeReply::error(500, QStringLiteral("Server Error"));
                failed.applyFirst = step == Step::LostPush;
                server.script("POST", SyncRepositoryImpl::kPushPath, failed);
                test::await(repo->syncOrders());
                server.clearScripts();
                ASSERT_EQ(order("credit-1").status, Order::kPending);
                break;
            }
            case Step::Push:
                test::await(repo->syncOrders());
                ASSERT_EQ(order("credit-1").status, Order::kSynced);
                break;
            case Step::Pull:
                pull();
                break;
            case Step::FullPull:
                pull(true);
                break;
            case Step::Restart: {
                const QString path = db->path();
                repo.reset();
                orders.reset();
                db.reset();
                db = std::make_shared<PosDatabase>(path);
                orders = makeOrderRepository();
                repo = std::make_shared<SyncRepositoryImpl>(db, device, orders, client, store, clock);
                break;
            }
        }
    }

    // Bookmarked at the real time, as the back office stamps its changes: a delta brings what
    // changed since the pull before.
    void pull(bool full = false) {
        clock->setNow(QDateTime::currentDateTimeUtc());
        test::await(repo->syncCatalog({.full = full}));
    }

    // The back office's customer of that name (made by the push for a customer of this till).
    const Json* serverCustomer() {
        for (const auto& c : server.shop().collection("customers")) {
            if (c["name"] == kName) return &c;
        }
        return nullptr;
    }

    // This till's rows of that person (under the till's id or the server's).
    std::vector<Customer> tillRows() {
        std::vector<Customer> out;
        for (const auto& c : CustomerRepositoryImpl(db).getAllCustomers()) {
            if (c.name == kName) out.push_back(c);
        }
        return out;
    }

    // One row here, under the back office's id, owing what the back office says.
    void expectOneAccount(const char* when) {
        SCOPED_TRACE(when);
        const Json* there = serverCustomer();
        ASSERT_TRUE(there);
        const auto here = tillRows();
        ASSERT_EQ(here.size(), 1u);
        EXPECT_EQ(here[0].id, (*there)["id"].get<std::int64_t>());
        EXPECT_DOUBLE_EQ(here[0].balance, (*there)["balance"].get<double>());
    }
};

}  // namespace

TEST_P(CustomerBalanceTest, TheTillOwesWhatTheBackOfficeSaysOnceNoSaleIsInDoubt) {
    const BalanceCase& c = GetParam();
    pull();  // the till has its catalogue: later pulls are deltas
    std::int64_t customer = 0;
    double before = 0;
    if (c.madeAtTill) {
        customer =
            CustomerRepositoryImpl(db).createCustomer(Customer{.name = kName, .phone = "0611223344"}).id;
    } else {
        customer = server.shop().nextId("customers");
        server.shop().insert(
            "customers",
            Json{{"id", customer},
                 {"name", kName},
                 {"phone", "0611223344"},
                 {"email", nullptr},
                 {"address", nullptr},
                 {"city", nullptr},
                 {"balance", 25.0},
                 {"updated_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}});
        pull();
        before = 25.0;
        ASSERT_EQ(tillRows().size(), 1u);
    }
    sell("credit-1", 10, customer, 10);

    bool pushed = false;
    for (const Step step : c.steps) {
        ASSERT_NO_FATAL_FAILURE(run(step));
        // Once the back office acknowledged the sale, nothing is in doubt; a push that the back
        // office kept nothing of before may still wait for the next pull to bring its account.
        pushed = pushed || step == Step::Push;
        const bool keptAtFirst = c.steps.front() == Step::LostPush;
        if (pushed && (keptAtFirst || step != Step::Push)) expectOneAccount("after a step once pushed");
    }
    expectOneAccount("at the end");
    ASSERT_TRUE(serverCustomer());
    EXPECT_DOUBLE_EQ((*serverCustomer())["balance"].get<double>(), before + 10) << "credited once";
    EXPECT_TRUE(orders->getPendingOrders().empty());

    // A sale not sent yet counts on top of the back office's account, and is counted once sent.
    const std::int64_t serverId = (*serverCustomer())["id"].get<std::int64_t>();
    sell("credit-2", 5, serverId, 5);
    pull(true);
    ASSERT_EQ(tillRows().size(), 1u);
    EXPECT_DOUBLE_EQ(tillRows()[0].balance, before + 15);
    test::await(repo->syncOrders());
    pull();
    expectOneAccount("after a later sale");
    EXPECT_DOUBLE_EQ(tillRows()[0].balance, before + 15);
}

INSTANTIATE_TEST_SUITE_P(
    LostRepliesPullsAndRestarts, CustomerBalanceTest,
    ::testing::Values(
        BalanceCase{
            "TillCustomerPulledBeforeTheRetry", true, {Step::LostPush, Step::Pull, Step::Push, Step::Pull}},
        BalanceCase{"TillCustomerFullPullBeforeTheRetry",
                    true,
                    {Step::LostPush, Step::FullPull, Step::Push, Step::Pull}},
        BalanceCase{"TillCustomerRetriedBeforeThePull", true, {Step::LostPush, Step::Push, Step::Pull}},
        BalanceCase{"TillCustomerRestartBeforeThePull",
                    true,
                    {Step::LostPush, Step::Restart, Step::Pull, Step::Push, Step::Pull}},
        BalanceCase{"TillCustomerRestartBeforeTheRetry",
                    true,
                    {Step::LostPush, Step::Pull, Step::Restart, Step::Push, Step::Pull}},
        BalanceCase{
            "TillCustomerRefusedThenPulled", true, {Step::RefusedPush, Step::Pull, Step::Push, Step::Pull}},
        BalanceCase{"ServerCustomerPulledBeforeTheRetry",
                    false,
                    {Step::LostPush, Step::Pull, Step::Push, Step::Pull}},
        BalanceCase{"ServerCustomerFullPullBeforeTheRetry",
                    false,
                    {Step::LostPush, Step::FullPull, Step::Push, Step::Pull}},
        BalanceCase{"ServerCustomerRestartBeforeTheRetry",
                    false,
                    {Step::LostPush, Step::Pull, Step::Restart, Step::Push, Step::Pull}},
        BalanceCase{"ServerCustomerRefusedThenPulled",
                    false,
                    {Step::RefusedPush, Step::Pull, Step::Push, Step::Pull}}),
    [](const ::testing::TestParamInfo<BalanceCase>& info) { return std::string(info.param.name); });
