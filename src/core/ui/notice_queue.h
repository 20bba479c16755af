#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/time/clock.h"

namespace kv::ui {

// A short message floating along the bottom of a window: an icon and one or two lines of white text
// on a coloured, rounded ground, and at its end, when it offers one, an action button.
struct Notice {
    QString text;
    QColor ground;                     // invalid: the dark neutral
    std::string icon = "info";         // a glyph name of the icon font
    std::chrono::seconds duration{4};  // 1 to 4 seconds; up to 10 for a notice with an action
    // An action the notice offers ("Print again"): its button's text and what a click on it does. A
    // click runs it once and takes the notice away.
    QString actionText;
    std::function<void()> action;
    // Makes the texts (text, actionText) in the interface's language: when the notice is added, and
    // again whenever the language changes while it waits or shows. Without it, the texts stay as
    // posted.
    std::function<void(Notice&)> translate;
    // A notice about something that goes away with its owner (a dialog's wrong PIN, say) is
    // withdrawn, shown or waiting, when the owner is destroyed.
    QObject* owner = nullptr;
    int margin = 16;
    int cornerRadius = 10;
};

// The notices of one window, shown one at a time in the order they were posted, each for its own
// duration. Clicks pass through them, except on a notice's action. A notice never moves anything
// beneath it: it keeps clear of a dialog's card (keepClearOf) where the window has room, and where it
// has none, covers the card's top, letting every click through to it.
class NoticeQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;
    // Room for the shadow around a notice's ground, inside the notice's widget.
    static constexpr int kShadow = 12;

    // The queue of the window `widget` is in (made on first use).
    static NoticeQueue& of(QWidget* widget);
    // Shows `notice` in the window of `widget` once the notices before it have gone.
    static void post(QWidget* widget, Notice notice);

    // The clock of the durations (tests give a fake one).
    void setClock(std::shared_ptr<Clock> clock);

    void add(Notice notice);
    // Removes the notices of `owner`, also the one being shown.
    void withdraw(const QObject* owner);
    // Gives the notices of `owner`, also the one being shown, a new text (a countdown, say); the
    // notice on screen keeps its time.
    void retext(const QObject* owner, const QString& text);
    void clear();

    // The notice on screen, if any, and those still waiting.
    const Notice* current() const { return current_ ? &*current_ : nullptr; }
    // The action button of the notice on screen, if it offers one.
    QAbstractButton* currentAction() const;
    QStringList waiting() const;
    QWidget* currentWidget() const { return widget_; }

    // Keeps the notices clear of `area` (a dialog's card) while it is shown, as far as the window
    // has room; of several shown, the one kept clear of last counts. The area is left where it is.
    void keepClearOf(QWidget* area);

Q_SIGNALS:
    void changed();

private:
    explicit NoticeQueue(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void translate();
    void showNext();
    void dismissCurrent();
    void place();
    std::optional<QRect> areaToKeepClear() const;
    void watchOwner(QObject* owner);

    QWidget* window_;
    std::shared_ptr<Clock> clock_ = systemClock();
    std::optional<Notice> current_;
    std::deque<Notice> waiting_;
    QPointer<QWidget> widget_;
    TimerHandle timer_;
    QSet<const QObject*> watched_;
    std::vector<QPointer<QWidget>> keptClear_;
    bool windowGoing_ = false;
};

}  // namespace kv::ui
