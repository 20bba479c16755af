#include "features/catalog/presentation/widgets/barcode_listener.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QWidget>

#include "core/ui/dialog.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "core/ui/window_page.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/catalog/presentation/logic/cart_sink.h"

Q_LOGGING_CATEGORY(lcScanner, "kortiva.pos.scanner")

namespace kv {

namespace {

// A burst of fewer characters is typing, not a scan, when it goes into a text field.
constexpr qsizetype kShortestScanInField = 2;

bool isMainEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return && !(key->modifiers() & Qt::KeypadModifier);
}

}  // namespace

BarcodeListener::BarcodeListener(QWidget* scope, std::shared_ptr<Clock> clock, Submit submit)
    : QObject(scope), scope_(scope), buffer_(std::move(clock)), submit_(std::move(submit)) {
    scope->setFocusPolicy(Qt::ClickFocus);
    // One filter on the application sees every key wherever it goes first, and the row's showing.
    qApp->installEventFilter(this);
}

BarcodeListener::~BarcodeListener() {
    qApp->removeEventFilter(this);
}

bool BarcodeListener::typedIntoScope(QObject* receiver) const {
    if (!scope_ || !receiver->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(receiver);
    // The key's first stop: the widget of the window that has the keyboard, else the window. A key
    // passed on to the parents of its first stop is seen there again and not counted twice.
    QWidget* focus = widget->window()->focusWidget();
    if (focus ? widget != focus : !widget->isWindow()) return false;
    return widget == scope_ || scope_->isAncestorOf(widget);
}

bool BarcodeListener::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (!typedIntoScope(watched)) return false;
        return handleKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    }
    if (watched == scope_ && event->type() == QEvent::Show) {
        // At once, so the row has the keyboard before anything is typed, and again once the screen
        // it replaces is gone.
        takeKeyboardIfLost();
        takeKeyboardLater();
    } else if (mayLoseKeyboard(watched, event)) {
        takeKeyboardLater();
    }
    return false;
}

bool BarcodeListener::mayLoseKeyboard(QObject* watched, QEvent* event) const {
    const QEvent::Type type = event->type();
    if (type != QEvent::Hide && type != QEvent::ChildRemoved && type != QEvent::WindowActivate) return false;
    if (!scope_ || !watched->isWidgetType()) return false;
    QWidget* window = scope_->window();
    // The window activated, or a dialog or page deleted from it (the widget it gave the keyboard
    // back to may go with it).
    if (type != QEvent::Hide) return watched == window;
    // A dialog or page over the window closes, or the widget with the keyboard goes out of sight
    // (the keyboard moves on to whatever comes next in the window, perhaps nowhere).
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->parentWidget() == window) return true;
    QWidget* focus = window->focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

void BarcodeListener::takeKeyboardLater() {
    if (lookPending_) return;
    lookPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            lookPending_ = false;
            takeKeyboardIfLost();
        },
        Qt::QueuedConnection);
}

void BarcodeListener::takeKeyboardIfLost() {
    if (!scope_ || !scope_->isVisible()) return;
    QWidget* window = scope_->window();
    for (const ui::Dialog* dialog : window->findChildren<ui::Dialog*>(Qt::FindDirectChildrenOnly))
        if (dialog->isVisible() && !dialog->isFinished()) return;
    for (const ui::WindowPage* page : window->findChildren<ui::WindowPage*>(Qt::FindDirectChildrenOnly))
        if (page->isVisible()) return;
    const auto inScope = [this](const QWidget* widget) {
        return widget && widget->isVisible() && (widget == scope_ || scope_->isAncestorOf(widget));
    };
    if (inScope(window->focusWidget())) return;
    // Back to where it was last inside the row (the search field the cashier tapped), else the row.
    QWidget* last = scope_->focusWidget();
    (inScope(last) && last->isEnabled() ? last : scope_.data())->setFocus(Qt::OtherFocusReason);
}

bool BarcodeListener::handleKey(QWidget* target, QKeyEvent* key) {
    auto* field = qobject_cast<QLineEdit*>(target);
    const bool enter = isMainEnter(key);
    const std::optional<QString> code = buffer_.keyDown(
        enter ? ScanBuffer::Key::mainEnter : ScanBuffer::Key::other, key->text(), key->timestamp());
    if (!enter) {
        // A burst starts with this key: remember the field as it is before the key reaches it.
        if (buffer_.lastKeyStartedCode()) {
            field_ = field;
            if (field) {
                fieldBefore_ = field->text();
                cursorBefore_ = field->cursorPosition();
            }
        }
        return false;
    }
    if (!code) return false;
    if (field) {
        if (code->size() < kShortestScanInField) return false;  // the field submits what it holds
        // The scanned characters come out of the field again, if they are all that changed in it.
        if (field_ == field) {
            QString expected = fieldBefore_;
            expected.insert(cursorBefore_, *code);
            if (field->text() == expected) {
                field->setText(fieldBefore_);
                field->setCursorPosition(cursorBefore_);
            }
        }
        field_.clear();
        key->accept();
        submit_(*code);
        return true;  // the field does not submit the scan a second time
    }
    field_.clear();
    submit_(*code);
    return false;
}

// --- The entry -------------------------------------------------------------------------------------

BarcodeEntry::BarcodeEntry(QWidget* scope, ScaleProfiles profiles, std::function<bool()> canSell)
    : scope_(scope), profiles_(std::move(profiles)), canSell_(std::move(canSell)) {}

bool BarcodeEntry::submit(const QString& text) {
    const QString code = text.trimmed();
    if (code.isEmpty() || !scope_) return false;
    if (canSell_ && !canSell_()) {
        qCInfo(lcScanner) << "code ignored: the register is not open";
        return false;
    }
    for (const ui::Dialog* dialog : scope_->window()->findChildren<ui::Dialog*>()) {
        if (dialog->isVisible() && !dialog->isFinished()) {
            qCInfo(lcScanner) << "code ignored: a dialog is open";
            return false;
        }
    }
    auto catalog = ui::lookup<CatalogBloc>(scope_);
    auto cart = ui::lookup<CartSink>(scope_);
    if (!catalog || !cart) return false;

    std::vector<ScaleProfile> profiles;
    try {
        profiles = profiles_ ? profiles_() : std::vector<ScaleProfile>{};
    } catch (const std::exception& e) {
        qCWarning(lcScanner) << "scale profiles could not be read:" << e.what();
        return false;
    }
    ScanOutcome outcome;
    try {
        outcome =
            resolveScan(code, profiles, [&catalog](const QString& key) { return catalog->findByCode(key); });
    } catch (const std::exception& e) {
        qCWarning(lcScanner) << "the catalogue could not be read:" << e.what();
        return false;
    }
    if (outcome.addition) cart->addProduct(std::move(*outcome.addition));
    ui::NoticeQueue::post(scope_, {.text = outcome.notice, .duration = outcome.noticeDuration});
    if (outcome.added()) catalog->add(CatalogSearch{QString()});
    return outcome.added();
}

}  // namespace kv
