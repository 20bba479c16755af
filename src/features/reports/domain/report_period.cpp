/*
 * Turns a chosen report period into a pair of instants and into the texts that name it. The
 * current time, the zone, the open shift's opening and the picked days all come in as arguments,
 * so nothing here reads a clock. Resolving a period first moves the time into the zone, then works
 * on calendar days, and turns the first and last day into instants at the very end. The label
 * functions share one fallback pattern: the first text that is present and not empty wins, else a
 * translated placeholder.
 */
#include "features/reports/domain/report_period.h"

#include <QLocale>

#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"

namespace kv {
namespace {

// Rebuilds the time from whole epoch seconds, which drops the milliseconds and keeps the zone, so
// 10:15:30.750 becomes 10:15:30.
QDateTime toSecond(const QDateTime& t) {
    return QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch(), t.timeZone());
}

QDateTime dayStart(const QDate& day, const QTimeZone& zone) {
    return toSecond(day.startOfDay(zone));
}

QDateTime dayEnd(const QDate& day, const QTimeZone& zone) {
    const QDateTime end(day, QTime(23, 59, 59), zone);
    // 23:59:59 skipped by the clocks: the day's last second.
    if (end.date() != day) return toSecond(day.endOfDay(zone));
    return end;
}

ReportSpan days(const QDate& first, const QDate& last, const QTimeZone& zone) {
    return {dayStart(first, zone), dayEnd(last, zone)};
}

bool present(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

}  // namespace

// The zone is applied before the date is taken, because the day depends on it: 23:30 UTC is
// already tomorrow at UTC+1.
ReportSpan resolveReportRange(ReportRange range, const QDateTime& now, const QTimeZone& zone,
                              const std::optional<QDateTime>& shiftOpenedAt,
                              const std::optional<ReportDays>& custom) {
    const QDateTime local = toSecond(now.toTimeZone(zone));
    const QDate today = local.date();
    switch (range) {
        case ReportRange::shift:
            if (shiftOpenedAt) return {toSecond(shiftOpenedAt->toTimeZone(zone)), local};
            return days(today, today, zone);
        case ReportRange::today:
            return days(today, today, zone);
        case ReportRange::week:
            // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday adds 1 - 3 = -2
            // days and a Monday adds none. The week stops today, while month and year run on to
            // their last day.
            return days(today.addDays(1 - today.dayOfWeek()), today, zone);
        case ReportRange::month: {
            const QDate first(today.year(), today.month(), 1);
            // Going to the next month's first day and one day back finds the last day without a
            // table of lengths: 1 February 2024 gives 1 March, then 29 February.
            return days(first, first.addMonths(1).addDays(-1), zone);
        }
        case ReportRange::year:
            return days(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31), zone);
        case ReportRange::custom:
            if (custom) return days(custom->first, custom->last, zone);
            return {local, local};
    }
    return {local, local};
}

ReportDays customPickBounds(const QDate& today) {
    return {QDate(today.year() - 2, 1, 1), QDate(today.year() + 1, 1, 1)};
}

// Returns the key untranslated. The reports page also uses it as the identity of the period's
// pill, so two periods must not share a key.
const char* reportRangeKey(ReportRange range) {
    switch (range) {
        case ReportRange::shift:
            return KV_TR_NOOP("range_shift");
        case ReportRange::today:
            return KV_TR_NOOP("range_today");
        case ReportRange::week:
            return KV_TR_NOOP("range_week");
        case ReportRange::month:
            return KV_TR_NOOP("range_month");
        case ReportRange::year:
            return KV_TR_NOOP("range_year");
        case ReportRange::custom:
            return KV_TR_NOOP("range_custom");
    }
    return "";
}

const char* reportTabKey(ReportTab tab) {
    switch (tab) {
        case ReportTab::summary:
            return KV_TR_NOOP("report_tab_summary");
        case ReportTab::customers:
            return KV_TR_NOOP("report_tab_customers");
        case ReportTab::cashiers:
            return KV_TR_NOOP("report_tab_cashiers");
    }
    return "";
}

QString reportBranchLabel(const std::optional<QString>& userBranch,
                          const std::optional<QString>& settingsBranch) {
    if (present(userBranch)) return *userBranch;
    if (present(settingsBranch)) return *settingsBranch;
    return kv::tr("branch_placeholder");
}

QString reportCashierLabel(const std::optional<QString>& userName,
                           const std::optional<QString>& shiftCashier) {
    if (present(userName)) return *userName;
    if (present(shiftCashier)) return *shiftCashier;
    return kv::tr("role_cashier");
}

QString reportPeriodText(ReportRange range, const std::optional<ReportDays>& custom,
                         const std::optional<QDateTime>& shiftOpenedAt, const QTimeZone& zone) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The locale is fixed to US English, so a picked period reads the same in each interface
    // language. With no days picked yet, the custom period falls through to its translated name.
    if (range == ReportRange::custom && custom) {
        return english.toString(custom->first, QStringLiteral("MMM d")) + QStringLiteral(" \u2013 ") +
               english.toString(custom->last, QStringLiteral("MMM d, yyyy"));
    }
    if (range == ReportRange::shift && shiftOpenedAt) {
        //% "Since %1"
        return kv::tr("reports_since").arg(shiftOpenedAt->toTimeZone(zone).toString(QStringLiteral("HH:mm")));
    }
    return kv::tr(reportRangeKey(range));
}

}  // namespace kv
