#include "core/ui/key_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "core/ui/dialog.h"

namespace kv::ui {
namespace {

// The window system's time of the last key pressed in the application, wherever it went (a
// release comes later than the next key's press when keys overlap, so it is not a key of the run).
class KeyboardHistory : public QObject {
public:
    using QObject::QObject;
    quint64 lastStamp = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            if (const quint64 stamp = static_cast<QKeyEvent*>(event)->timestamp()) lastStamp = stamp;
        }
        return false;
    }
};

QPointer<KeyboardHistory>& keyboardHistory() {
    static QPointer<KeyboardHistory> history;
    return history;
}

}  // namespace

void KeyGuard::followKeyboard() {
    if (keyboardHistory() || !qApp) return;
    auto* history = new KeyboardHistory(qApp);
    qApp->installEventFilter(history);
    keyboardHistory() = history;
}

KeyGuard::KeyGuard(QWidget* form, std::shared_ptr<Clock> clock)
    : QObject(form), form_(form), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("keyGuard"));
    followKeyboard();
    // The last key typed before the form came was not the form's; its arrival is no later than now.
    lastKey_ = KeyTime::arriving(keyboardHistory() ? keyboardHistory()->lastStamp : 0, *clock_);
    qApp->installEventFilter(this);
    if (form->isVisible()) restart();
}

KeyGuard::~KeyGuard() {
    if (qApp) qApp->removeEventFilter(this);
}

KeyGuard* KeyGuard::of(const QWidget* form) {
    return form ? form->findChild<KeyGuard*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool KeyGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!watched->isWidgetType()) return false;
            return onKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
        case QEvent::Show:
            if (watched == form_) restart();
            return false;
        case QEvent::Hide:
            if (!form_) return false;
            if (watched == form_) {
                settled_ = false;
                settleTimer_.cancel();
            } else if (auto* dialog = qobject_cast<Dialog*>(watched);
                       dialog && isOver(dialog) && form_->isVisible()) {
                // Uncovered: the keys typed to the dialog may still be coming.
                restart();
            }
            return false;
        default:
            return false;
    }
}

bool KeyGuard::onKey(QWidget* receiver, QKeyEvent* key) {
    // A key the receiver does not take goes on to its parents: the same event, decided once.
    const KeyId id{key,         key->type(),          key->key(), key->timestamp(), key->isAutoRepeat(),
                   key->text(), int(key->modifiers())};
    if (!(id == current_)) {
        current_ = id;
        currentTime_ = KeyTime::arriving(key->timestamp(), *clock_);
        verdict_ = Verdict::undecided;
    }
    const bool inside = form_ && (receiver == form_ || form_->isAncestorOf(receiver));
    if (verdict_ == Verdict::undecided) decide(key, inside);
    // A confirming key that is not the form's goes no further once it reaches the form; elsewhere it
    // goes its way.
    if (verdict_ == Verdict::refused || (verdict_ == Verdict::notOurs && inside)) {
        key->accept();
        return true;
    }
    return false;
}

void KeyGuard::decide(QKeyEvent* key, bool inside) {
    if (key->type() == QEvent::KeyPress) {
        // A pause ends the run of typing; a key that is not the form's makes it one begun elsewhere.
        if (msBetween(lastKey_, currentTime_) >= kSettle.count()) runBeganElsewhere_ = false;
        lastKey_ = currentTime_;
        if (!inside) runBeganElsewhere_ = true;
    }

    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        decideConfirming(key, inside);
    else
        verdict_ = Verdict::passes;
}

void KeyGuard::decideConfirming(QKeyEvent* key, bool inside) {
    const int code = key->key();
    if (key->type() == QEvent::KeyRelease) {
        // A release of a held key's repeat leaves the key held.
        const bool ours = key->isAutoRepeat() ? held_.contains(code) : held_.remove(code);
        verdict_ = ours ? Verdict::taken : Verdict::notOurs;
    } else if (!inside) {
        verdict_ = Verdict::notOurs;
    } else {
        const bool fresh = key->isAutoRepeat() ? held_.contains(code) : settled_ && !runBeganElsewhere_;
        verdict_ = fresh ? Verdict::taken : Verdict::refused;
        if (verdict_ == Verdict::taken) held_.insert(code);
    }
}

void KeyGuard::restart() {
    settled_ = false;
    settleTimer_ = clock_->singleShot(kSettle, [this] {
        if (!form_ || !form_->isVisible()) return;
        settled_ = true;
        Q_EMIT settled();
    });
    Q_EMIT onScreen();
}

bool KeyGuard::isOver(const QWidget* dialog) const {
    return dialog != form_ && !dialog->isAncestorOf(form_) && !form_->isAncestorOf(dialog) &&
           dialog->window() == form_->window();
}

namespace {

// Selects all of a field's text each time the field takes the keyboard, until the user edits it: a
// figure the form put there is replaced by the first key typed, also once the keyboard comes back
// to it (a dialog over the form closed); one the user typed is left as it is.
class SelectUntilEdited : public QObject {
public:
    explicit SelectUntilEdited(QLineEdit* field) : QObject(field), field_(field) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this] {
            field_->removeEventFilter(this);
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) field_->selectAll();
        return false;
    }

private:
    QLineEdit* field_;
};

}  // namespace

KeyGuard* guardKeys(QWidget* form, QLineEdit* field, std::shared_ptr<Clock> clock) {
    auto* guard = new KeyGuard(form, std::move(clock));
    new SelectUntilEdited(field);
    const auto takeKeyboard = [field] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    };
    if (form->isVisible())
        takeKeyboard();
    else
        QObject::connect(guard, &KeyGuard::onScreen, field, takeKeyboard, Qt::SingleShotConnection);
    return guard;
}

}  // namespace kv::ui
