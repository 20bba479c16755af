/*
 * Lets the user pick a day or a period on a month calendar, in a dialog that reports back through
 * a callback. Both pick functions build the dialog, its calendar and two buttons, then hand them
 * to openPicker, which wires up dismissal and shows the dialog. The handlers of one dialog share a
 * single Answer, so the first result wins: a confirmed value has to be delivered before the dialog
 * is closed. DateRangePicker holds the period being picked and signals each change, which the
 * period dialog uses to enable its confirm button. DateField keeps a date with its bounds and
 * passes them to pickDate each time it is opened.
 */
#include "core/ui/date_picker.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"

namespace kv::ui {
namespace {

// A calendar in the kit's look: a light navigation bar with the month and year as text buttons and
// the icon font's chevrons (turned round right to left, where the previous month is on the right),
// the chosen day in the highlight. The calendar puts its own arrows back whenever its direction or
// style changes, so the chevrons are set again each time.
class Calendar : public QCalendarWidget {
public:
    explicit Calendar(QWidget* parent) : QCalendarWidget(parent) {
        setObjectName(QStringLiteral("calendar"));
        setGridVisible(false);
        setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        setMinimumHeight(260);
        // The selectors use the object names Qt gives the parts inside its calendar; a rule whose
        // name finds no match simply has no effect.
        setStyleSheet(
            QStringLiteral(
                "#qt_calendar_navigationbar { background: %1; border-bottom: 1px solid %2; }"
                "#qt_calendar_navigationbar QToolButton { color: %3; font-weight: 600; border: none; "
                "border-radius: 8px; padding: 4px 10px; background: transparent; }"
                "#qt_calendar_navigationbar QToolButton:hover { background: %4; }"
                "#qt_calendar_navigationbar QToolButton::menu-indicator { image: none; width: 0; }"
                "QCalendarWidget QAbstractItemView { selection-background-color: %5; "
                "selection-color: white; outline: 0; }")
                .arg(color(roles::surface).name(), color(roles::outline).name(),
                     color(roles::onSurface).name(), color(roles::surfaceSunken).name(),
                     color(roles::highlight).name()));
        setArrows();
    }

protected:
    void changeEvent(QEvent* event) override {
        // The base class goes first, so the chevrons are set after whatever it does with the
        // event.
        QCalendarWidget::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::StyleChange)
            setArrows();
    }
    void showEvent(QShowEvent* event) override {
        setArrows();
        QCalendarWidget::showEvent(event);
    }

private:
    void setArrows() {
        const std::pair<const char*, std::string_view> arrows[] = {
            {"qt_calendar_prevmonth", "chevron_left"}, {"qt_calendar_nextmonth", "chevron_right"}};
        for (const auto& [name, icon] : arrows) {
            // The buttons belong to Qt's calendar and are found by their internal names. If a name
            // is not found, that button keeps its stock arrow.
            if (auto* button = findChild<QToolButton*>(QLatin1String(name))) {
                button->setIcon(icon::qicon(icon, color(roles::onSurfaceBody), layoutDirection()));
                button->setIconSize(QSize(22, 22));
            }
        }
    }
};

QCalendarWidget* makeCalendar(QWidget* parent) {
    return new Calendar(parent);
}

Dialog::Options pickerOptions(const QString& title, int width) {
    Dialog::Options o;
    o.title = title;
    o.width = width;
    o.cardColor = color(roles::surface);
    return o;
}

// Delivers the answer once, whichever way the picker ends.
template <class T>
struct Answer {
    std::function<void(std::optional<T>)> fn;
    // The flag lives in the object, so all handlers of a picker must share one Answer; a copy
    // would have its own flag and could answer again.
    bool given = false;
    void operator()(std::optional<T> value) {
        if (given) return;
        // Set before the call, so a callback that ends the picker itself cannot cause a second
        // answer.
        given = true;
        if (fn) fn(std::move(value));
    }
};

// Cancel and confirm at the foot of a picker; the answer is nothing when it ends any other way.
template <class T>
Dialog* openPicker(Dialog* picker, Button* cancel, Button* ok, const std::shared_ptr<Answer<T>>& reply) {
    QObject::connect(cancel, &QAbstractButton::clicked, picker, [picker] { picker->reject(); });
    // This runs after a confirmed pick as well if finished follows it, but by then the answer is
    // given and the empty one is dropped.
    QObject::connect(picker, &Dialog::finished, picker, [reply](int) { (*reply)(std::nullopt); });
    picker->addAction(cancel);
    picker->addAction(ok);
    picker->open();
    return picker;
}

}  // namespace

Dialog* pickDate(QWidget* host, const DatePickOptions& options,
                 std::function<void(std::optional<QDate>)> answer) {
    auto* picker =
        new Dialog(host, pickerOptions(options.title.isEmpty() ? kv::tr("pick_date") : options.title, 380));
    picker->setObjectName(QStringLiteral("datePicker"));
    auto* calendar = makeCalendar(picker->card());
    if (options.minimum.isValid()) calendar->setMinimumDate(options.minimum);
    if (options.maximum.isValid()) calendar->setMaximumDate(options.maximum);
    // The calendar keeps its selection within the bounds. With no initial date, a maximum of 31
    // May and today being 10 June, it opens with 31 May selected.
    calendar->setSelectedDate(options.initial.isValid() ? options.initial : QDate::currentDate());
    picker->bodyLayout()->addWidget(calendar);
    auto* cancel = new Button(Button::Variant::Text, kv::tr("cancel"), {}, picker->card());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* ok = new Button(Button::Variant::Filled, kv::tr("confirm"), "event_available", picker->card());
    ok->setObjectName(QStringLiteral("pickDate"));
    // Held by the confirm, double-click and dismissal handlers together, and freed when the last
    // of their connections is gone.
    auto reply = std::make_shared<Answer<QDate>>(Answer<QDate>{std::move(answer)});
    const auto pick = [picker, calendar, reply] {
        (*reply)(calendar->selectedDate());
        // Closing comes after the answer: if the finished handler ran first, its empty answer
        // would win and the chosen date would be lost.
        picker->accept();
    };
    QObject::connect(ok, &QAbstractButton::clicked, picker, pick);
    // Qt sends activated for a double-click and also for Return or Enter on a day, so the keyboard
    // confirms too.
    QObject::connect(calendar, &QCalendarWidget::activated, picker, pick);
    return openPicker(picker, cancel, ok, reply);
}

DateRangePicker::DateRangePicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dateRangePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* ends = new QGridLayout;
    ends->setHorizontalSpacing(16);
    ends->setVerticalSpacing(2);
    fromLabel_ = textLabel({}, 12, QFont::Medium, color(roles::onSurfaceMuted), this);
    toLabel_ = textLabel({}, 12, QFont::Medium, color(roles::onSurfaceMuted), this);
    fromValue_ = textLabel(QStringLiteral("—"), 15, QFont::DemiBold, color(roles::onSurface), this);
    fromValue_->setObjectName(QStringLiteral("rangeFrom"));
    toValue_ = textLabel(QStringLiteral("—"), 15, QFont::DemiBold, color(roles::onSurface), this);
    toValue_->setObjectName(QStringLiteral("rangeTo"));
    ends->addWidget(fromLabel_, 0, 0);
    ends->addWidget(toLabel_, 0, 1);
    ends->addWidget(fromValue_, 1, 0);
    ends->addWidget(toValue_, 1, 1);
    column->addLayout(ends);
    calendar_ = makeCalendar(this);
    column->addWidget(calendar_);
    // Only a mouse click on a day emits clicked. The setSelectedDate call in setRange does not, so
    // it never comes back through pick.
    connect(calendar_, &QCalendarWidget::clicked, this, &DateRangePicker::pick);
    retranslate();
}

void DateRangePicker::setBounds(const QDate& minimum, const QDate& maximum) {
    // An invalid date leaves the present bound as it is; it does not remove one set earlier.
    if (minimum.isValid()) calendar_->setMinimumDate(minimum);
    if (maximum.isValid()) calendar_->setMaximumDate(maximum);
}

void DateRangePicker::setRange(const DateRange& range) {
    // The ends may come in either order: 20 May to 12 May is stored as 12 May to 20 May.
    from_ = std::min(range.from, range.to);
    to_ = std::max(range.from, range.to);
    calendar_->setSelectedDate(to_);
    paintRange();
    Q_EMIT rangeChanged();
}

std::optional<DateRange> DateRangePicker::range() const {
    if (!from_.isValid() || !to_.isValid()) return std::nullopt;
    return DateRange{from_, to_};
}

void DateRangePicker::pick(const QDate& day) {
    if (!day.isValid()) return;
    // Taps on 12, 8 and 20 May run through the branches like this: the first sets the start to 12;
    // the second is earlier, so the period becomes 8 to 12; the third finds both ends set and
    // starts again at 20 with no end.
    if (!from_.isValid() || to_.isValid()) {
        // A first tap, or a third one: a new period starts.
        from_ = day;
        to_ = QDate();
    } else if (day < from_) {
        // The old start has to move to the end before it is overwritten.
        to_ = from_;
        from_ = day;
    } else {
        // A second tap on the same day lands here too and gives a period of one day.
        to_ = day;
    }
    paintRange();
    Q_EMIT rangeChanged();
}

// Tints live in the calendar as one format per day, so the days tinted last are remembered in
// painted_from_ and painted_to_ and given an empty format before the new ones are set. Any change
// to from_ or to_ needs a call here, or the tint and the two date labels fall behind.
void DateRangePicker::paintRange() {
    // Clear the days tinted before, then tint the new period.
    if (painted_from_.isValid()) {
        for (QDate d = painted_from_; d <= painted_to_; d = d.addDays(1)) calendar_->setDateTextFormat(d, {});
    }
    QTextCharFormat inside;
    inside.setBackground(color(roles::highlightContainer));
    inside.setForeground(color(roles::highlightStrong));
    QTextCharFormat end = inside;
    end.setBackground(color(roles::highlight));
    end.setForeground(QColor(Qt::white));
    end.setFontWeight(QFont::Bold);
    // While only the first day is picked, it counts as its own last day and gets the strong end
    // colour. For 12 to 15 May, 12 and 15 get the end colour and 13 and 14 the light one.
    const QDate last = to_.isValid() ? to_ : from_;
    if (from_.isValid()) {
        for (QDate d = from_; d <= last; d = d.addDays(1))
            calendar_->setDateTextFormat(d, d == from_ || d == last ? end : inside);
    }
    // With no start, nothing was tinted; the invalid date stored here makes the next call skip the
    // clearing.
    painted_from_ = from_;
    painted_to_ = last;
    const QString pattern = QStringLiteral("dd/MM/yyyy");
    fromValue_->setText(from_.isValid() ? from_.toString(pattern) : QStringLiteral("—"));
    toValue_->setText(to_.isValid() ? to_.toString(pattern) : QStringLiteral("—"));
}

// Only the captions depend on the language; the values are dates in a fixed pattern.
void DateRangePicker::retranslate() {
    fromLabel_->setText(kv::tr("date_from"));
    toLabel_->setText(kv::tr("date_to"));
}

void DateRangePicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

Dialog* pickDateRange(QWidget* host, const DateRangeOptions& options,
                      std::function<void(std::optional<DateRange>)> answer) {
    auto* picker = new Dialog(
        host, pickerOptions(options.title.isEmpty() ? kv::tr("pick_date_range") : options.title, 400));
    picker->setObjectName(QStringLiteral("dateRangePickerDialog"));
    auto* body = new DateRangePicker(picker->card());
    body->setBounds(options.minimum, options.maximum);
    if (options.initial) body->setRange(*options.initial);
    picker->bodyLayout()->addWidget(body);
    auto* cancel = new Button(Button::Variant::Text, kv::tr("cancel"), {}, picker->card());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* ok = new Button(Button::Variant::Filled, kv::tr("confirm"), "date_range", picker->card());
    ok->setObjectName(QStringLiteral("pickRange"));
    // The initial period was set before rangeChanged was connected, so the button's first state is
    // worked out by hand.
    ok->setEnabled(body->range().has_value());
    // The button is the context object, so the connection ends with it and the lambda cannot reach
    // a deleted button.
    QObject::connect(body, &DateRangePicker::rangeChanged, ok,
                     [ok, body] { ok->setEnabled(body->range().has_value()); });
    auto reply = std::make_shared<Answer<DateRange>>(Answer<DateRange>{std::move(answer)});
    QObject::connect(ok, &QAbstractButton::clicked, picker, [picker, body, reply] {
        // With one end still missing there is nothing to deliver, and the picker stays open.
        if (!body->range()) return;
        (*reply)(body->range());
        picker->accept();
    });
    return openPicker(picker, cancel, ok, reply);
}

DateField::DateField(QString pattern, QWidget* parent) : TextField(parent), pattern_(std::move(pattern)) {
    setObjectName(QStringLiteral("dateField"));
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    setLeadingIcon("calendar_today");
    alignToStart();
}

// AlignAbsolute stops Qt from mirroring left and right by itself, so the side is chosen here and
// must be chosen again when the layout direction changes.
void DateField::alignToStart() {
    // A date reads left to right; it still starts beside the icon, at the form's start side.
    setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                 (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

void DateField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) alignToStart();
    TextField::changeEvent(event);
}

void DateField::setDate(const QDate& date) {
    // An unchanged date sends no signal, so a listener that sets the same date back does not start
    // a loop.
    if (date == date_) return;
    // Stored before the signal goes out, so date() already gives the new value to listeners. An
    // invalid date empties the text and is signalled like any other.
    date_ = date;
    setText(date.isValid() ? date.toString(pattern_) : QString());
    Q_EMIT dateChanged(date);
}

// The bounds take effect the next time the picker opens; the date already held is not checked
// against them.
void DateField::setBounds(const QDate& minimum, const QDate& maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void DateField::openPicker() {
    // The answer comes later through a callback, and the field may be gone by then; the QPointer
    // turns null in that case. A cancelled picker gives no date, and the field keeps the one it
    // has.
    QPointer<DateField> self(this);
    pickDate(this, {date_, minimum_, maximum_, {}}, [self](std::optional<QDate> picked) {
        if (self && picked) self->setDate(*picked);
    });
}

void DateField::mouseReleaseEvent(QMouseEvent* event) {
    TextField::mouseReleaseEvent(event);
    if (isEnabled()) openPicker();
}

void DateField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openPicker();
        // Returning without the base class uses up the key, so Return does not also trigger the
        // text field's own handling or travel on to a parent.
        return;
    }
    TextField::keyPressEvent(event);
}

}  // namespace kv::ui
