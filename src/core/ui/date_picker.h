#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/ui/text_field.h"

class QCalendarWidget;

namespace kv::ui {

class Dialog;
class StartLabel;

struct DatePickOptions {
    QDate initial;  // invalid: today
    QDate minimum;  // invalid: no bound
    QDate maximum;
    QString title;  // empty: "Pick a date"
};

// Opens a date picker (a calendar with Cancel and Confirm) over the host's window. `answer` gets
// the date confirmed (or double-clicked), or nothing when the picker was cancelled or dismissed.
Dialog* pickDate(QWidget* host, const DatePickOptions& options,
                 std::function<void(std::optional<QDate>)> answer);

// A period of whole days, both ends included.
struct DateRange {
    QDate from, to;
    bool operator==(const DateRange&) const = default;
};

// A calendar on which a period is picked with two taps: the first day, then the last (a last day
// before the first swaps them); a third tap starts again. The days of the period are tinted.
class DateRangePicker : public QWidget {
    Q_OBJECT
public:
    explicit DateRangePicker(QWidget* parent = nullptr);

    void setBounds(const QDate& minimum, const QDate& maximum);
    void setRange(const DateRange& range);
    // The period picked so far (none until both ends are picked).
    std::optional<DateRange> range() const;
    // A tap on a day.
    void pick(const QDate& day);
    QCalendarWidget* calendar() const { return calendar_; }

Q_SIGNALS:
    void rangeChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintRange();
    void retranslate();

    QCalendarWidget* calendar_;
    StartLabel* fromLabel_;
    StartLabel* toLabel_;
    StartLabel* fromValue_;
    StartLabel* toValue_;
    QDate from_, to_;
    QDate painted_from_, painted_to_;
};

struct DateRangeOptions {
    std::optional<DateRange> initial;
    QDate minimum, maximum;
    QString title;  // empty: "Pick a period"
};

// Opens a period picker over the host's window; `answer` gets the period confirmed, or nothing.
Dialog* pickDateRange(QWidget* host, const DateRangeOptions& options,
                      std::function<void(std::optional<DateRange>)> answer);

// A field that shows a date (in `pattern`) and opens the date picker when tapped; it is picked,
// never typed.
class DateField : public TextField {
    Q_OBJECT
public:
    explicit DateField(QString pattern = QStringLiteral("yyyy-MM-dd"), QWidget* parent = nullptr);

    void setDate(const QDate& date);
    QDate date() const { return date_; }
    void setBounds(const QDate& minimum, const QDate& maximum);
    // Opens the picker (as a tap does).
    void openPicker();

Q_SIGNALS:
    void dateChanged(const QDate& date);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void alignToStart();

    QString pattern_;
    QDate date_, minimum_, maximum_;
};

}  // namespace kv::ui
