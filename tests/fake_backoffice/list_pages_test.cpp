// The document lists of the back office page when asked and answer as before when not: the quotes,
// the invoices (in the envelope) and the purchase orders (without it) alike.
#include "backoffice_steps.h"

using namespace kv;
using namespace kv::fake;
using namespace kv::fake::test;

namespace {

// One list under test: its route, the shop collection that route serves, and whether its replies
// carry a "success" member.
struct Endpoint {
    QString path;
    std::string collection;
    bool envelope;
};

// The table drives both the data and the requests: sevenOfEach fills every collection named here,
// so a list added as a row gets its seven records and runs through the looping tests.
const Endpoint kEndpoints[] = {
    {QStringLiteral("/api/v1/quotes"), "quotes", true},
    {QStringLiteral("/api/v1/invoices"), "invoices", true},
    {QStringLiteral("/api/v1/purchase-orders"), "purchase_orders", false},
};

// Seven records in each list, ids 1 to 7 in the server's order (written 7, 1, 2, …, 6 so that the
// order is the list's, not the ids').
DemoShop sevenOfEach() {
    // Starts from the empty shop so that the totals are exactly the seven records inserted below.
    DemoShop shop = DemoShop::empty();
    for (const Endpoint& e : kEndpoints) {
        for (int id : {7, 1, 2, 3, 4, 5, 6}) shop.insert(e.collection, Json{{"id", id}, {"n", id}});
    }
    return shop;
}

// Keeps the reply's order, since the page tests compare sequences and not sets.
std::vector<int> idsOf(const Json& data) {
    std::vector<int> ids;
    for (const Json& record : data) ids.push_back(record["id"].get<int>());
    return ids;
}

class ListPagesTest : public BackOfficeTest {
protected:
    // GoogleTest builds a new fixture for each test, so a test may change its shop without
    // touching the others.
    ListPagesTest() : BackOfficeTest(sevenOfEach()) {}
};

}  // namespace

TEST_F(ListPagesTest, AListAskedForNoPageIsAnsweredWhole) {
    for (const Endpoint& e : kEndpoints) {
        SCOPED_TRACE(e.path.toStdString());
        const Reply r = send("GET", e.path);
        ASSERT_EQ(r.status, 200);
        // Compares whole records, order included, with what the server holds.
        EXPECT_EQ(dataOf(r.body), server.shop().collection(e.collection));
        EXPECT_FALSE(r.body.contains("meta"));
        EXPECT_EQ(r.body.contains("success"), e.envelope);
    }
}

TEST_F(ListPagesTest, PagesCoverTheListOnceInItsOrder) {
    struct Case {
        const char* query;
        std::vector<int> ids;
        long long page, perPage, lastPage;
    };
    // Seven records at 3 a page make pages of 3, 3 and 1, so the last page is 3; at 2 a page it is
    // 4. A page past the end is an empty 200, not an error. The huge page number times 1000
    // exceeds 64 bits, so an offset multiplied out carelessly would overflow.
    const Case cases[] = {
        {"page=1&per_page=3", {7, 1, 2}, 1, 3, 3},
        {"page=2&per_page=3", {3, 4, 5}, 2, 3, 3},
        {"page=3&per_page=3", {6}, 3, 3, 3},
        {"page=4&per_page=3", {}, 4, 3, 3},
        {"page=1&per_page=7", {7, 1, 2, 3, 4, 5, 6}, 1, 7, 1},
        {"page=1", {7, 1, 2, 3, 4, 5, 6}, 1, kPerPage, 1},
        {"per_page=2", {7, 1}, 1, 2, 4},
        {"page=2&per_page=1000", {}, 2, kMaxPerPage, 1},
        {"page=999999999999999999&per_page=1000", {}, 999999999999999999, kMaxPerPage, 1},
    };
    for (const Endpoint& e : kEndpoints) {
        for (const Case& c : cases) {
            // Nine cases on three lists share the checks below; the trace names the request that
            // failed.
            SCOPED_TRACE(e.path.toStdString() + "?" + c.query);
            const Reply r = send("GET", e.path + "?" + QString::fromLatin1(c.query));
            ASSERT_EQ(r.status, 200) << r.body.dump();
            EXPECT_EQ(idsOf(dataOf(r.body)), c.ids);
            // The whole object is compared, so an extra member in "meta" fails too.
            EXPECT_EQ(r.body["meta"], (Json{{"current_page", c.page},
                                            {"per_page", c.perPage},
                                            {"last_page", c.lastPage},
                                            {"total", 7}}));
            EXPECT_EQ(r.body.contains("success"), e.envelope);
        }
    }
}

TEST_F(ListPagesTest, AnEmptyListHasOneEmptyPage) {
    // Replaces the seven invoices; with no records the last page is still 1, not 0.
    server.shop().collection("invoices") = Json::array();
    const Reply r = send("GET", "/api/v1/invoices?page=1&per_page=10");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(dataOf(r.body), Json::array());
    EXPECT_EQ(r.body["meta"]["last_page"], 1);
    EXPECT_EQ(r.body["meta"]["total"], 0);
}

TEST_F(ListPagesTest, APageOrSizeThatIsNoWholeNumberInRangeIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"page=0", "page"},
        {"page=-1", "page"},
        {"page=two", "page"},
        {"page=", "page"},
        {"page=1.5", "page"},
        {"per_page=0", "per_page"},
        {"per_page=1001", "per_page"},
        {"per_page=x&page=1", "per_page"},
    };
    for (const Endpoint& e : kEndpoints) {
        for (const auto& [query, field] : cases) {
            SCOPED_TRACE(e.path.toStdString() + "?" + query);
            const Reply r = send("GET", e.path + "?" + QString::fromLatin1(query));
            ASSERT_EQ(r.status, 422);
            // The set must match exactly: in "per_page=x&page=1" the good page is not reported
            // along with the bad size.
            EXPECT_EQ(errorFieldsOf(r.body), std::set<std::string>{field});
        }
    }
}
