/*
 * Runs a modal dialog as a child widget that covers its host's window, not as a window of its own.
 * It is built hidden, filled through bodyLayout() and addAction(), then shown by open(), which
 * adds it to a list shared by the whole process and starts filtering events. The newest dialog in
 * that list withholds input from the widgets beneath, while relayout() fits the card to the
 * window. Dismissals and button answers meet in done(), which stops the filtering, emits finished
 * and schedules the deletion. confirm() and confirmDelete() build ready-made questions on top.
 */
#include "core/ui/dialog.h"

#include "core/i18n/app_translations.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/ui/button.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/theme.h"

namespace kv::ui {
namespace {

// The dialogs on screen, oldest first: only the newest takes input.
std::vector<Dialog*>& openDialogs() {
    // The pointers do not own their dialogs: done() and the destructor each take theirs out, so no
    // entry outlives its dialog.
    static std::vector<Dialog*> dialogs;
    return dialogs;
}

// Tells user input from other events. Painting, resizing and the like must pass, so that the
// window beneath keeps drawing; shortcuts are dealt with separately in eventFilter().
bool isModalInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

class DialogCard : public QWidget {
public:
    DialogCard(QColor color, qreal radius, QWidget* parent)
        : QWidget(parent), color_(std::move(color)), radius_(radius) {
        setObjectName(QStringLiteral("dialogCard"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Without a colour of its own the card reads the scheme at each paint, so a changed scheme
        // shows at the next repaint.
        p.setBrush(color_.isValid() ? color_ : currentScheme().surface);
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }

private:
    QColor color_;
    qreal radius_;
};

}  // namespace

// Only done(), accept() or reject() from code, or the host's destruction, ends such a dialog:
// closeEvent() follows escapeCloses as well, so close() on the dialog itself is ignored too.
Dialog::Options Dialog::Options::nonClosable(QString title, int width) {
    Options o;
    o.title = std::move(title);
    o.width = width;
    o.escapeCloses = false;
    o.outsideClickCloses = false;
    o.refusesWindowClose = true;
    return o;
}

// The parent is the host's top-level window, so that the dialog can cover all of it; the host
// itself is only watched for its destruction. Without a host there is no parent, and open() and
// relayout() return at once.
Dialog::Dialog(QWidget* host, Options options)
    : QWidget(host ? host->window() : nullptr), options_(std::move(options)), host_(host) {
    setObjectName(QStringLiteral("Dialog"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    // An explicit hide keeps Qt from showing the dialog along with its window when that is shown
    // before open() is called.
    hide();

    card_ = new DialogCard(options_.cardColor, options_.radius, this);
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    // The footer keeps its own room above its buttons; a gap here would be taken from the body's
    // height, cutting the foot of a body that fits.
    cardLayout->setSpacing(0);
    scroll_ = new QScrollArea(card_);
    scroll_->setObjectName(QStringLiteral("dialogScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(
        QStringLiteral("QScrollArea, #qt_scrollarea_viewport, #dialogContent { background: transparent; }"));
    scroll_->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 12px 2px 12px 0; }"
        "QScrollBar::handle:vertical { background: rgba(128,128,128,110); border-radius: 3px; min-height: "
        "32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    cardLayout->addWidget(scroll_, 1);

    // The actions sit beneath the scrolling body, always in sight however tall the body grows.
    footer_ = new QWidget(card_);
    footer_->setObjectName(QStringLiteral("dialogFooter"));
    actions_ = new QHBoxLayout(footer_);
    actions_->setContentsMargins(options_.padding.left(), tokens::space::lg, options_.padding.right(),
                                 options_.padding.bottom());
    actions_->setSpacing(tokens::space::sm);
    // Takes the spare width ahead of the buttons, which pushes them to the end side.
    actions_->addStretch(1);
    // Being hidden stands for having no actions yet, which addAction() and relayout() test with
    // isHidden(). isVisible() would not do, as it is also false while the dialog itself is not on
    // screen.
    footer_->hide();
    cardLayout->addWidget(footer_);

    content_ = new QWidget(scroll_);
    content_->setObjectName(QStringLiteral("dialogContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(options_.padding);
    column->setSpacing(tokens::space::lg);
    if (!options_.title.isEmpty()) {
        title_ = new PlainLabel(options_.title, content_);
        title_->setObjectName(QStringLiteral("dialogTitle"));
        title_->setFont(tokens::font(font(), tokens::type::title));
        title_->setWordWrap(true);
        column->addWidget(title_);
    }
    body_ = new QVBoxLayout;
    body_->setSpacing(tokens::space::md);
    column->addLayout(body_, 1);
    scroll_->setWidget(content_);

    // The host goes with the widgets around it, perhaps the one that had the keyboard before: that
    // one is not given the keyboard back while it is being destroyed.
    if (host_)
        connect(host_, &QObject::destroyed, this, [this] {
            previousFocus_.clear();
            done(Rejected);
        });
}

// A dialog can be destroyed along with its window before done() has run. It must then leave the
// list and the application's filters here; finished is not emitted in that case.
Dialog::~Dialog() {
    std::erase(openDialogs(), this);
    if (!finished_) qApp->removeEventFilter(this);
}

void Dialog::addAction(QAbstractButton* button) {
    button->setParent(footer_);
    actions_->addWidget(button);
    // True for the first button only, since the footer is shown below. With the default padding of
    // 24, the body's bottom margin drops from 24 to 0 and the footer's own 24 takes its place.
    if (footer_->isHidden()) {
        // The footer now gives the card its bottom edge.
        QMargins margins = options_.padding;
        margins.setBottom(0);
        content_->layout()->setContentsMargins(margins);
        footer_->show();
    }
}

void Dialog::open() {
    QWidget* window = parentWidget();
    if (!window || finished_) return;
    // Read before anything here moves the keyboard, because done() gives it back to this widget.
    previousFocus_ = QApplication::focusWidget();
    openDialogs().push_back(this);
    setGeometry(window->rect());
    window->installEventFilter(this);
    // A filter on the application sees events before they reach their widgets, which lets
    // eventFilter() withhold input from those beneath.
    qApp->installEventFilter(this);
    NoticeQueue::of(window).keepClearOf(card_);
    // A hidden widget gets its resize event only when it is shown, so the card is placed here,
    // ahead of the first paint.
    relayout();
    show();
    raise();
    // A field inside that took the keyboard as the dialog appeared (see guardKeys) keeps it.
    if (!isAncestorOf(window->focusWidget())) setFocus(Qt::OtherFocusReason);
}

// Ends the dialog once: a later call returns at the first line. The flag is set before anything
// else, so that a call made in turn by hiding, by the focus change or by a slot of finished does
// nothing.
void Dialog::done(int result) {
    if (finished_) return;
    finished_ = true;
    std::erase(openDialogs(), this);
    qApp->removeEventFilter(this);
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    hide();
    // Done before finished is emitted, so a slot that opens another dialog or moves the keyboard
    // has the last word. The pointer is null if that widget is gone.
    if (previousFocus_) previousFocus_->setFocus(Qt::OtherFocusReason);
    Q_EMIT finished(result);
    // Deletion waits for the event loop, because the call often comes from a click on one of the
    // dialog's own buttons, whose code is still running.
    deleteLater();
}

QRect Dialog::cardGeometry() const {
    return card_->geometry();
}

void Dialog::relayoutLater() {
    // The call is tied to this dialog, so it is dropped if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { relayout(); }, Qt::QueuedConnection);
}

void Dialog::relayout() {
    if (!parentWidget()) return;
    const int margin = options_.minimumMargin;
    // Never narrower than its row of actions, as far as the window has room: a button squeezed
    // below its word would cut it (a long language's words take more than the width asked for).
    const int actions = footer_->isHidden() ? 0 : footer_->minimumSizeHint().width();
    // For example, with 480 asked for, actions needing 520 and a window 500 wide, the margins of
    // 16 leave 468, and the card gets 468. The outer maximum keeps a tiny window from giving a
    // negative width.
    const int width = std::max(0, std::min(std::max(options_.width, actions), this->width() - 2 * margin));
    // The width has to be settled before the height is measured, since wrapped text grows taller
    // as it gets narrower.
    content_->setFixedWidth(width);
    content_->adjustSize();
    // A layout in which no item's height depends on its width answers -1 here, and the size hint
    // is used instead.
    const int body = content_->layout()->heightForWidth(width) > 0 ? content_->layout()->heightForWidth(width)
                                                                   : content_->sizeHint().height();
    const int footer = footer_->isHidden() ? 0 : footer_->sizeHint().height();
    const int wanted = body + footer;
    // In a window 600 high with margins of 16 there is room for 568. A body of 200 and a footer of
    // 60 give a card of 260 placed at 170; a body of 700 gives a card of 568 placed at 16, and the
    // body scrolls.
    const int available = std::max(0, height() - 2 * margin);
    // The body gives way first: the footer keeps its height as long as the window has room for it.
    const int cardHeight = std::min(wanted, available);
    // Centred in the window, whatever notice shows: the notice keeps clear of the card instead.
    card_->setGeometry((this->width() - width) / 2, std::max(margin, (height() - cardHeight) / 2), width,
                       cardHeight);
    scroll_->setVerticalScrollBarPolicy(wanted > available ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The shadow is painted by the dialog around the card, so it must be drawn again when the card
    // moves or changes size.
    update();
}

void Dialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), options_.barrier);
    paintSoftShadow(p, QRectF(card_->geometry()), options_.radius,
                    QColor::fromRgba(tokens::shadow::high.color), tokens::shadow::high.blur,
                    QPointF(0, tokens::shadow::high.offsetY));
}

// Receives the keys that the widgets inside left unhandled, and those eventFilter() passes on from
// a widget beneath.
void Dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && options_.escapeCloses) {
        reject();
        return;
    }
    // Nothing reaches the window beneath.
    event->accept();
}

void Dialog::mousePressEvent(QMouseEvent* event) {
    // A press that the card's own widgets leave unhandled comes up here too, so the position
    // decides whether it was outside.
    if (options_.outsideClickCloses && !card_->geometry().contains(event->position().toPoint())) reject();
    event->accept();
}

void Dialog::closeEvent(QCloseEvent* event) {
    if (finished_ || options_.escapeCloses) {
        event->accept();
        if (!finished_) done(Rejected);
    } else {
        event->ignore();
    }
}

void Dialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void Dialog::changeEvent(QEvent* event) {
    // The widgets inside have yet to take in the new words or font, so measuring waits for the
    // next turn of the event loop.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        QTimer::singleShot(0, this, [this] { relayout(); });
    QWidget::changeEvent(event);
}

// Walks up the parents, so a popup whose parent sits in the dialog counts as inside although it is
// a window of its own. An object that is not a widget never does.
bool Dialog::isInside(const QObject* object) const {
    for (auto* w = qobject_cast<const QWidget*>(object); w; w = w->parentWidget()) {
        if (w == this) return true;
    }
    return false;
}

bool Dialog::isTopmost() const {
    return !openDialogs().empty() && openDialogs().back() == this;
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    if (finished_) return false;
    QWidget* window = parentWidget();
    if (watched == window) {
        // Handled ahead of the topmost test below, because a dialog with another one over it must
        // still follow the window's size.
        switch (event->type()) {
            case QEvent::Resize:
                setGeometry(window->rect());
                break;
            case QEvent::Close:
                if (options_.refusesWindowClose) {
                    event->ignore();
                    return true;
                }
                break;
            case QEvent::ChildAdded:
                // Whatever the window shows later stays beneath its dialogs (notices excepted), and
                // the dialogs stay in the order they opened: a dialog opened over another one stays
                // above it. The newest dialog of the window puts them back in order.
                QTimer::singleShot(0, this, [this] {
                    // Checked when the timer fires, as the dialog may have ended or been covered
                    // by a newer one since the child was added.
                    if (finished_ || !isTopmost()) return;
                    // The list runs from oldest to newest and each raise puts a dialog on top, so
                    // the newest ends up highest.
                    for (Dialog* dialog : openDialogs()) {
                        if (dialog->parentWidget() == parentWidget() && !dialog->finished_) dialog->raise();
                    }
                    if (auto* notice = NoticeQueue::of(this).currentWidget()) notice->raise();
                });
                break;
            default:
                break;
        }
    }
    if (!isVisible() || !isTopmost()) return false;
    // A shortcut may be aimed at a QShortcut object, which isInside() cannot place, so the active
    // window decides instead.
    if (event->type() == QEvent::Shortcut) return window && window->isActiveWindow();
    // Only widgets are stopped. Qt hands native input to a QWindow object first, and stopping it
    // there would keep it from the dialog as well.
    if (isModalInput(event->type()) && watched->isWidgetType() && !isInside(watched)) {
        const auto* widget = static_cast<QWidget*>(watched);
        // Other windows keep their input. The key sent on below passes this filter again with the
        // dialog as its target, which counts as inside, so it is not caught twice.
        if (widget->window() == window) {
            // A key typed while focus sits beneath goes to the dialog instead.
            if (event->type() == QEvent::KeyPress) QCoreApplication::sendEvent(this, event);
            return true;
        }
    }
    return false;
}

bool Dialog::focusNextPrevChild(bool next) {
    // Tab moves within the dialog only.
    QWidget* w = focusWidget() ? focusWidget() : this;
    // The focus chain is a ring through the whole window, so widgets beneath are stepped over
    // until one inside, or the dialog itself, turns up. After 64 steps without a match the focus
    // stays where it is.
    for (int i = 0; i < 64; ++i) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == this ||
            (isInside(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Still reported as handled, so that Qt does not go on to treat Tab as an ordinary key press.
    return true;
}

// Builds and opens the question, then returns without waiting; the reply comes through the
// callback. The dialog deletes itself after it finishes, so a kept pointer must not be used beyond
// that.
Dialog* confirm(QWidget* host, const QString& title, const QString& message, const QString& confirmText,
                const QString& cancelText, bool destructive, std::function<void(bool)> answer) {
    Dialog::Options options;
    options.title = title;
    options.width = 420;
    auto* dialog = new Dialog(host, options);
    auto* text = new PlainLabel(wrappableText(message));
    text->setObjectName(QStringLiteral("confirmMessage"));
    text->setWordWrap(true);
    dialog->bodyLayout()->addWidget(text);
    auto* cancel = new Button(Button::Variant::Text, cancelText);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* ok = new Button(Button::Variant::Filled, confirmText);
    ok->setObjectName(QStringLiteral("confirmButton"));
    if (destructive) ok->setColors({.ground = QColor::fromRgba(tokens::tone::danger), .ink = Qt::white});
    // Actions are laid out in the order they are added, so cancel comes before confirm.
    dialog->addAction(cancel);
    dialog->addAction(ok);
    QObject::connect(cancel, &QAbstractButton::clicked, dialog, &Dialog::reject);
    QObject::connect(ok, &QAbstractButton::clicked, dialog, &Dialog::accept);
    QObject::connect(dialog, &Dialog::finished, dialog, [answer = std::move(answer)](int result) {
        // Any result but Accepted counts as no, including the one sent when the host is destroyed.
        // An empty callback is skipped. The dialog is already hidden here but not yet deleted.
        if (answer) answer(result == Dialog::Accepted);
    });
    dialog->open();
    return dialog;
}

Dialog* confirmDelete(QWidget* host, const QString& title, const QString& name,
                      std::function<void(bool)> answer) {
    const QString message =
        kv::tr("delete") + QStringLiteral(" \"") + name + QStringLiteral("\"? ") + kv::tr("cannot_be_undone");
    // The same translated word opens the message and labels the confirm button, so the two agree
    // in each language.
    return confirm(host, title, message, kv::tr("delete"), kv::tr("cancel"), true, std::move(answer));
}

}  // namespace kv::ui
