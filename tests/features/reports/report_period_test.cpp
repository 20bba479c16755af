// How a period of the sales reports becomes a span of local time, from tables of instants.

#include <gtest/gtest.h>

#include "features/reports/domain/report_period.h"

using namespace kv;

namespace {

// Gives the wall-clock time in the zone as text, so a failure shows two readable times.
// Milliseconds do not appear in it and need a check of their own.
QString local(const QDateTime& t, const QTimeZone& zone) {
    return t.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The parsed value carries the machine's zone, so only its date and time are kept and then placed
// in the wanted zone.
QDateTime at(const char* text, const QTimeZone& zone) {
    const QDateTime t =
        QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QDateTime(t.date(), t.time(), zone);
}

// All times are wall-clock texts in the row's zone. An empty shiftOpenedAt means no open shift, an
// empty custom means no days picked.
struct PeriodCase {
    const char* name;
    const char* zone;
    ReportRange range;
    const char* now;
    std::optional<const char*> shiftOpenedAt;
    std::optional<ReportDays> custom;
    const char* start;
    const char* end;
};

TEST(ReportPeriodTest, ResolvesEachPeriodInTheLocalCalendar) {
    // A week runs from its Monday to the end of today, not to its Sunday: on Wednesday 1 April it
    // ends that evening. A month or a year runs to its last day even if that lies ahead, as from
    // 10 to 29 February.
    const std::vector<PeriodCase> cases{
        {"no shift: the shift period is today", "Europe/Paris", ReportRange::shift, "2026-03-08 15:00:00",
         std::nullopt, std::nullopt, "2026-03-08 00:00:00", "2026-03-08 23:59:59"},
        {"a shift opened yesterday runs from its opening to now", "Europe/Paris", ReportRange::shift,
         "2026-03-08 15:00:42", "2026-03-07 18:00:00", std::nullopt, "2026-03-07 18:00:00",
         "2026-03-08 15:00:42"},
        {"today ignores the open shift", "Europe/Paris", ReportRange::today, "2026-03-08 15:00:00",
         "2026-03-07 18:00:00", std::nullopt, "2026-03-08 00:00:00", "2026-03-08 23:59:59"},
        {"on a Sunday the week starts on the Monday before", "Europe/Paris", ReportRange::week,
         "2026-03-08 15:00:00", std::nullopt, std::nullopt, "2026-03-02 00:00:00", "2026-03-08 23:59:59"},
        {"on a Monday the week starts that day", "Europe/Paris", ReportRange::week, "2026-03-09 00:00:05",
         std::nullopt, std::nullopt, "2026-03-09 00:00:00", "2026-03-09 23:59:59"},
        {"a week across the spring change of the clocks", "Europe/Paris", ReportRange::week,
         "2026-04-01 00:30:00", std::nullopt, std::nullopt, "2026-03-30 00:00:00", "2026-04-01 23:59:59"},
        // The clocks skip from 00:00 to 01:00 on Monday 22 March 2021 there: the Monday has 23 hours,
        // so two 24-hour steps back from Tuesday 00:30 would land on the Sunday.
        {"a week whose Monday starts an hour late", "Asia/Tehran", ReportRange::week, "2021-03-23 00:30:00",
         std::nullopt, std::nullopt, "2021-03-22 01:00:00", "2021-03-23 23:59:59"},
        {"February of a leap year ends on the 29th", "Europe/Paris", ReportRange::month,
         "2028-02-10 09:00:00", std::nullopt, std::nullopt, "2028-02-01 00:00:00", "2028-02-29 23:59:59"},
        {"December ends on the 31st", "Europe/Paris", ReportRange::month, "2026-12-31 23:00:00", std::nullopt,
         std::nullopt, "2026-12-01 00:00:00", "2026-12-31 23:59:59"},
        {"the year", "Europe/Paris", ReportRange::year, "2026-06-15 12:00:00", std::nullopt, std::nullopt,
         "2026-01-01 00:00:00", "2026-12-31 23:59:59"},
        {"a picked single day is the whole day", "Europe/Paris", ReportRange::custom, "2026-06-15 12:00:00",
         std::nullopt, ReportDays{QDate(2026, 5, 4), QDate(2026, 5, 4)}, "2026-05-04 00:00:00",
         "2026-05-04 23:59:59"},
        {"the 1st to the 3rd are three whole days", "Europe/Paris", ReportRange::custom,
         "2026-06-15 12:00:00", std::nullopt, ReportDays{QDate(2026, 5, 1), QDate(2026, 5, 3)},
         "2026-05-01 00:00:00", "2026-05-03 23:59:59"},
        {"custom without a pick is now to now", "Europe/Paris", ReportRange::custom, "2026-06-15 12:34:56",
         std::nullopt, std::nullopt, "2026-06-15 12:34:56", "2026-06-15 12:34:56"},
    };
    for (const PeriodCase& c : cases) {
        // Adds the row's name to any failure below, since the checks share the same lines for
        // every row.
        SCOPED_TRACE(c.name);
        const QTimeZone zone(c.zone);
        // An unknown zone would make every time below meaningless, so the test stops here.
        ASSERT_TRUE(zone.isValid());
        std::optional<QDateTime> opened;
        if (c.shiftOpenedAt) opened = at(*c.shiftOpenedAt, zone);
        // "now" comes from the clock in UTC, with a fraction of a second the span drops.
        const QDateTime now = at(c.now, zone).toUTC().addMSecs(250);
        // The day has to be taken after converting to the zone. Monday 00:00:05 in Paris is still
        // Sunday 23:00:05 in UTC, and a week worked out from the UTC day would start on 2 March
        // instead of the 9th.
        const ReportSpan span = resolveReportRange(c.range, now, zone, opened, c.custom);
        EXPECT_EQ(local(span.start, zone), QString::fromLatin1(c.start));
        EXPECT_EQ(local(span.end, zone), QString::fromLatin1(c.end));
        // Matters where the end is now itself, as for an open shift or custom without a pick: the
        // 250 milliseconds added above must be gone.
        EXPECT_EQ(span.end.time().msec(), 0);
    }
}

// The table compares only how the start reads on the clock. Here a second is taken off the instant
// itself, and going from Monday 01:00:00 straight to Sunday 23:59:59 shows that no part of the
// Monday is left out.
TEST(ReportPeriodTest, TheTehranMondayStartsAtItsFirstInstant) {
    const QTimeZone zone("Asia/Tehran");
    const ReportSpan span = resolveReportRange(ReportRange::week, at("2021-03-23 00:30:00", zone), zone,
                                               std::nullopt, std::nullopt);
    // The last instant of Sunday is one second before.
    EXPECT_EQ(local(span.start.addSecs(-1), zone), QStringLiteral("2021-03-21 23:59:59"));
}

// Only the year of the given day counts, so 8 March and 31 December 2026 give the same bounds: 1
// January two years back and 1 January of the next year.
TEST(ReportPeriodTest, PickerOffersTwoYearsBackToTheNextNewYear) {
    EXPECT_EQ(customPickBounds(QDate(2026, 3, 8)), (ReportDays{QDate(2024, 1, 1), QDate(2027, 1, 1)}));
    EXPECT_EQ(customPickBounds(QDate(2026, 12, 31)), (ReportDays{QDate(2024, 1, 1), QDate(2027, 1, 1)}));
}

// The first label wins, then the second, then a fixed word.
TEST(ReportPeriodTest, LabelsFallBackInOrder) {
    const std::optional<QString> none;
    EXPECT_EQ(reportBranchLabel(QStringLiteral("Rabat"), QStringLiteral("Main")), "Rabat");
    // A label that is present but empty is passed over like a missing one; otherwise the report
    // would print a blank title.
    EXPECT_EQ(reportBranchLabel(QString(), QStringLiteral("Main")), "Main");
    EXPECT_EQ(reportBranchLabel(none, none), "Branch");
    EXPECT_EQ(reportCashierLabel(QStringLiteral("Nadia"), QStringLiteral("Omar")), "Nadia");
    EXPECT_EQ(reportCashierLabel(none, QStringLiteral("Omar")), "Omar");
    EXPECT_EQ(reportCashierLabel(none, none), "Cashier");
}

TEST(ReportPeriodTest, ChipTextNamesThePickOrTheShiftOpening) {
    const QTimeZone zone("Europe/Paris");
    // A single picked day is still written as a range with both ends, and the year appears once,
    // after the second.
    EXPECT_EQ(reportPeriodText(ReportRange::custom, ReportDays{QDate(2026, 5, 4), QDate(2026, 5, 4)},
                               std::nullopt, zone),
              QStringLiteral("May 4 \u2013 May 4, 2026"));
    // An open shift shows just the hour and minute of its opening, read in the given zone, without
    // the date.
    EXPECT_EQ(reportPeriodText(ReportRange::shift, std::nullopt, at("2026-05-04 08:05:00", zone), zone),
              "Since 08:05");
}

}  // namespace
