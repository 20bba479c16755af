/*
 * Checks the customer picker's search against a real repository over a filled test database, with
 * a clock the tests move by hand. Typed text starts a 500 ms wait, and the search runs when that
 * time passes without another change. Starting the search and creating a customer refresh the list
 * without that wait. Stopping drops a pending search but keeps the last list.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "../../../catalog/data/pos_repository_fixture.h"
#include "features/selling/presentation/logic/customer_search.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

class CustomerSearchTest : public test::PosRepositoryTest {
protected:
    std::shared_ptr<PosRepositoryImpl> repository;
    std::unique_ptr<CustomerSearch> search;
    int changes = 0;

    // The base fixture is set up first because the rows go into its database. More than twenty
    // names contain "Alice", so the limit shows; only 7 has a phone and only 8 an email, so a
    // match on those fields is unambiguous.
    void SetUp() override {
        PosRepositoryTest::SetUp();
        std::vector<Json> customers;
        for (int i = 1; i <= 30; ++i) {
            customers.push_back(Json{{"id", i},
                                     {"name", QStringLiteral("Alice %1").arg(i).toStdString()},
                                     {"phone", i == 7 ? Json("0612345678") : Json(nullptr)},
                                     {"email", i == 8 ? Json("nadia@example.ma") : Json(nullptr)},
                                     {"balance", 0}});
        }
        customers.push_back(Json{{"id", 31}, {"name", "Omar"}, {"balance", 0}});
        db->insertCatalog({}, customers, {}, Json::object());
        repository = std::shared_ptr<PosRepositoryImpl>(repositoryOver(live));
        search = std::make_unique<CustomerSearch>(repository, clock, [this] { ++changes; });
    }

    std::vector<QString> names() const {
        std::vector<QString> out;
        for (const auto& c : search->customers()) out.push_back(c.name);
        return out;
    }
};

TEST_F(CustomerSearchTest, TypingSearchesOnceWhenItPauses) {
    search->start();
    EXPECT_EQ(search->customers().size(), 20u) << "the first 20 for the empty text";

    for (const char* text : {"o", "om", "oma"}) search->textChanged(text);
    clock->advance(200ms);
    // This change restarts the wait: 699 ms after the first typing there is still no search, and
    // at 500 ms after "omar" it runs.
    search->textChanged("omar");
    clock->advance(499ms);
    EXPECT_EQ(search->customers().size(), 20u) << "no search yet";
    clock->advance(1ms);
    EXPECT_EQ(names(), std::vector<QString>{"Omar"});
    EXPECT_FALSE(search->isLoading());
}

TEST_F(CustomerSearchTest, PhoneAndEmailMatchAndAnswersStopAtTwenty) {
    search->textChanged("345");
    clock->advance(500ms);
    EXPECT_EQ(names(), std::vector<QString>{"Alice 7"});
    search->textChanged("example.ma");
    clock->advance(500ms);
    EXPECT_EQ(names(), std::vector<QString>{"Alice 8"});
    search->textChanged("alice");
    clock->advance(500ms);
    EXPECT_EQ(names().size(), 20u);
}

TEST_F(CustomerSearchTest, ANewCustomerIsStoredAndTheListSearchedAgain) {
    search->textChanged("zed");
    clock->advance(500ms);
    EXPECT_TRUE(names().empty());

    // An empty name is refused even with a phone number.
    EXPECT_FALSE(search->create("", "0600"));
    EXPECT_TRUE(search->create("Zed", ""));
    // The clock has not moved since create, so the list was searched again at once with the text
    // "zed" still in place.
    ASSERT_EQ(names(), std::vector<QString>{"Zed"});
    const Customer& zed = search->customers()[0];
    EXPECT_EQ(zed.phone, std::optional<QString>(""));
    EXPECT_EQ(zed.balance, 0);
    EXPECT_LT(zed.id, 0) << "made at the till";

    EXPECT_TRUE(search->create(" ", ""));  // a blank is a name
    search->textChanged(" ");
    clock->advance(500ms);
    EXPECT_FALSE(names().empty());
}

TEST_F(CustomerSearchTest, AStoppedSearchRunsNoMore) {
    search->start();
    search->textChanged("omar");
    search->stop();
    // The count is taken after stop, so any later callback from the pending "omar" search would
    // show as a difference.
    const int seen = changes;
    clock->advance(1s);
    EXPECT_EQ(changes, seen);
    EXPECT_EQ(search->customers().size(), 20u);
}

}  // namespace
