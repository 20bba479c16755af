#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

#include "../database/store_test_support.h"
#include "features/orders/data/local_times.h"
#include "features/orders/data/order_reads.h"
#include "features/orders/data/order_repository_impl.h"
#include "test_env.h"

using namespace kv;

namespace {

// Runs the test in the time zone `zone`, as the system's, and puts the process's back after it.
class InZone {
public:
    explicit InZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~InZone() {
        if (had_) {
            qputenv("TZ", before_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    InZone(const InZone&) = delete;
    InZone& operator=(const InZone&) = delete;

private:
    bool had_;
    QByteArray before_;
};

struct ZoneChange {
    const char* zone;
    std::int64_t change;  // an instant at which the zone's offset changes (UTC seconds)
    int before, after;    // its offsets from UTC on either side
};

// Every instant around a change of offset (every 7 minutes for two days, each second near the change
// itself), in the order rows come (newest first) and shuffled: each local time LocalTimes gives is
// the one QDateTime::fromSecsSinceEpoch gives, in date, time, offset and instant.
TEST(LocalTimesTest, AgreeWithTheSystemZoneAcrossItsChangesOfOffset) {
    const ZoneChange changes[] = {
        {"Europe/Paris", 1'743'296'400, 3600, 7200},           // 2025-03-30 01:00 UTC, summer time
        {"Europe/Paris", 1'761'440'400, 7200, 3600},           // 2025-10-26 01:00 UTC, winter time
        {"America/St_Johns", 1'741'498'200, -12600, -9000},    // 2025-03-09 05:30 UTC, a half-hour zone
        {"Australia/Lord_Howe", 1'743'865'200, 39600, 37800},  // 2025-04-05 15:00 UTC, half an hour back
        {"Asia/Kathmandu", 1'743'868'800, 20700, 20700},       // +05:45, no change
        {"UTC", 1'743'296'400, 0, 0},
    };
    for (const ZoneChange& c : changes) {
        SCOPED_TRACE(c.zone);
        InZone zone(c.zone);
        EXPECT_EQ(LocalTimes::zoneOffset(c.change - 1), c.before);
        EXPECT_EQ(LocalTimes::zoneOffset(c.change), c.after);

        std::vector<std::int64_t> instants;
        for (std::int64_t s = c.change + 86400; s >= c.change - 86400; s -= 7 * 60) instants.push_back(s);
        for (std::int64_t s = c.change + 90; s >= c.change - 90; --s) instants.push_back(s);
        std::vector<std::int64_t> shuffled = instants;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        for (const auto* order : {&instants, &shuffled}) {
            LocalTimes times;
            for (const std::int64_t s : *order) {
                const QDateTime expected = QDateTime::fromSecsSinceEpoch(s);
                const QDateTime made = times.at(s);
                ASSERT_EQ(made, expected) << s;
                ASSERT_EQ(made.toSecsSinceEpoch(), s);
                ASSERT_EQ(made.date(), expected.date()) << s;
                ASSERT_EQ(made.time(), expected.time()) << s;
                ASSERT_EQ(made.offsetFromUtc(), expected.offsetFromUtc()) << s;
                ASSERT_EQ(made.toString(Qt::ISODate),
                          expected.toOffsetFromUtc(expected.offsetFromUtc()).toString(Qt::ISODate))
                    << s;
            }
        }
    }
}

// Times before 1970 and far ahead read as the system's zone reads them too.
TEST(LocalTimesTest, AgreeFarFromNow) {
    InZone zone("Europe/Paris");
    LocalTimes times;
    for (const std::int64_t s :
         {std::int64_t{-86'400 * 400 - 1}, std::int64_t{0}, std::int64_t{4'102'444'800}}) {
        const QDateTime expected = QDateTime::fromSecsSinceEpoch(s);
        EXPECT_EQ(times.at(s), expected) << s;
        EXPECT_EQ(times.at(s).time(), expected.time()) << s;
        EXPECT_EQ(times.at(s).date(), expected.date()) << s;
    }
}

// The history's rows and a shift's orders, read across the night the clocks go forward, carry the
// local time each order was stamped with.
class LocalTimesStoreTest : public kv::test::StoreTest {};

TEST_F(LocalTimesStoreTest, StoredOrdersReadBackInTheirLocalTimeAcrossAChangeOfTheClocks) {
    InZone zone("Europe/Paris");
    OrderRepositoryImpl store(db);
    const std::int64_t change = 1'743'296'400;  // 2025-03-30 01:00 UTC: 02:00 becomes 03:00
    std::vector<std::int64_t> stamped;
    for (std::int64_t s = change - 3 * 3600; s <= change + 3 * 3600; s += 17 * 60) {
        Order o{.uuid = QStringLiteral("t%1").arg(s), .createdAt = QDateTime::fromSecsSinceEpoch(s)};
        o.status = Order::kSynced;
        store.createOrder(o, 0);
        stamped.push_back(s);
    }
    const auto check = [&](const auto& rows, const auto& summaryOf) {
        ASSERT_EQ(rows.size(), stamped.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const OrderSummary& row = summaryOf(rows[i]);
            const QDateTime expected = QDateTime::fromSecsSinceEpoch(stamped[stamped.size() - 1 - i]);
            EXPECT_EQ(row.createdAt, expected);
            EXPECT_EQ(row.createdAt.time(), expected.time()) << row.uuid.toStdString();
            EXPECT_EQ(row.createdAt.offsetFromUtc(), expected.offsetFromUtc()) << row.uuid.toStdString();
        }
    };
    check(order_reads::summariesBetween(db->connection(), QDateTime::fromSecsSinceEpoch(change - 86400),
                                        QDateTime::fromSecsSinceEpoch(change + 86400)),
          [](const OrderSummary& row) -> const OrderSummary& { return row; });
    check(order_reads::historyPage(db->connection(), {.limit = 100, .after = {}, .search = {}}),
          [](const HistoryRow& row) -> const OrderSummary& { return row.order; });
}

}  // namespace
