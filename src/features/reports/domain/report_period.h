#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace kv {

// The periods of the sales reports, in the order they are offered.
enum class ReportRange { shift, today, week, month, year, custom };

// The views of the sales reports, in the order of the sidebar.
enum class ReportTab { summary, customers, cashiers };

// A period of whole days picked in the calendar, both days included.
struct ReportDays {
    QDate first, last;
    bool operator==(const ReportDays&) const = default;
};

// A resolved period: from `start` to `end`, both included, to the second.
struct ReportSpan {
    QDateTime start, end;
    bool operator==(const ReportSpan&) const = default;
};

// The span of `range` at `now`, in the calendar of `zone`:
// - shift: from the open shift's opening to now; without an open shift, as today;
// - today: today 00:00:00 to 23:59:59;
// - week: the calendar Monday of this week 00:00:00 to today 23:59:59 (days, not 24-hour steps, so a
//   change of the clocks in between moves nothing);
// - month: the 1st 00:00:00 to the month's last day 23:59:59;
// - year: 1 January 00:00:00 to 31 December 23:59:59;
// - custom: the picked days' first 00:00:00 to their last 23:59:59; now to now while none is picked.
// A day whose midnight the clocks skip starts at its first instant.
ReportSpan resolveReportRange(ReportRange range, const QDateTime& now, const QTimeZone& zone,
                              const std::optional<QDateTime>& shiftOpenedAt,
                              const std::optional<ReportDays>& custom);

// The days the custom picker offers in the year of `today`: 1 January two years before to 1 January
// of the next year.
ReportDays customPickBounds(const QDate& today);

// The translation keys of a period and a view.
const char* reportRangeKey(ReportRange range);
const char* reportTabKey(ReportTab tab);

// The branch the reports name: the signed-in user's, else the settings' branch, else "Branch" (an
// empty name counts as none).
QString reportBranchLabel(const std::optional<QString>& userBranch,
                          const std::optional<QString>& settingsBranch);
// The cashier they name: the signed-in user's name, else the open shift's cashier, else "Cashier".
QString reportCashierLabel(const std::optional<QString>& userName,
                           const std::optional<QString>& shiftCashier);

// The period as the top bar's chip reads it: a picked period "MMM d – MMM d, y"; the shift period of
// an open shift "Since HH:mm" (its opening in `zone`); otherwise the period's translated name.
QString reportPeriodText(ReportRange range, const std::optional<ReportDays>& custom,
                         const std::optional<QDateTime>& shiftOpenedAt, const QTimeZone& zone);

}  // namespace kv
