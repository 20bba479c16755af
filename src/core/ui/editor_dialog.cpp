/*
 * Builds an editor's frame from a dialog, two footer buttons and a layer lying over the card. A
 * click on Save passes the busy check, then the form's validation, and only then goes out as
 * saveRequested; the opener answers by calling setBusy around its work. While busy_ is set, the
 * layer covers the card and holds the focus, and the event filter drops input meant for the
 * dialog's widgets. The same filter keeps the layer as large as the card.
 */
#include "core/ui/editor_dialog.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/form.h"
#include "core/ui/painting.h"
#include "core/ui/status_views.h"

namespace kv::ui {
namespace {

Dialog::Options frameOptions(const EditorDialog::EditorOptions& o) {
    Dialog::Options options;
    options.title = o.title;
    options.width = o.width;
    options.outsideClickCloses = o.outsideClickCloses;
    options.cardColor = color(roles::surface);
    return options;
}

// The layer over a busy editor's card: a veil of the card's colour with a spinner and "Saving…".
class BusyLayer : public QWidget {
public:
    BusyLayer(qreal radius, QWidget* parent) : QWidget(parent), radius_(radius) {
        setObjectName(QStringLiteral("busyLayer"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::BusyCursor);
        auto* column = new QVBoxLayout(this);
        column->addStretch(1);
        LoadingState::Style style;
        style.spinner = color(roles::highlight);
        style.textColor = color(roles::onSurfaceBody);
        loading_ = new LoadingState(style, this);
        column->addWidget(loading_, 0, Qt::AlignCenter);
        column->addStretch(1);
        hide();
    }
    void setText(const QString& text) { loading_->setText(text); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(color(roles::surface), 0.72));
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }
    // True tells Qt that the focus has been dealt with, so Tab and Shift+Tab stay on the layer
    // instead of walking into the fields beneath it.
    bool focusNextPrevChild(bool) override { return true; }

private:
    qreal radius_;
    LoadingState* loading_;
};

// Picks out what a user can do by mouse, key, touch, wheel or input method. Paint, timer and
// resize events are not among them and still arrive during a save. Close is handled apart in the
// event filter, since it is sent to the window and not to a widget in the dialog.
bool isBusyBlockedInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The base is initialised before the members, so frameOptions has read the options by the time
// they are moved into editorOptions_.
EditorDialog::EditorDialog(QWidget* host, EditorOptions options)
    : Dialog(host, frameOptions(options)), editorOptions_(std::move(options)) {
    setObjectName(QStringLiteral("EditorDialog"));
    cancel_ = new Button(Button::Variant::Text, {}, {}, this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        // A click() made from code is no input event and passes by the event filter, so both
        // buttons check busy_ themselves.
        if (!busy_) reject();
    });
    save_ = new Button(Button::Variant::Filled, {}, "save", this);
    save_->setObjectName(QStringLiteral("saveButton"));
    connect(save_, &QAbstractButton::clicked, this, [this] {
        if (busy_) return;
        // The form is optional: without one, Save asks at once.
        if (form_ && !form_->validateAll()) return;
        Q_EMIT saveRequested();
    });
    addAction(cancel_);
    addAction(save_);
    layer_ = new BusyLayer(this->options().radius, card());
    // Installed once layer_ exists, because the filter sets the layer's geometry at each resize of
    // the card.
    card()->installEventFilter(this);
    // Comes last, as it writes to both buttons and to the layer.
    retranslate();
}

void EditorDialog::setForm(Form* form) {
    form_ = form;
    if (!form_) return;
    form_->bindSave(save_);
    connect(form_, &Form::shownChanged, this, [this] { relayoutLater(); });
}

void EditorDialog::setBusy(bool busy) {
    // Setting the same state again must not move the focus once more.
    if (busy_ == busy) return;
    busy_ = busy;
    save_->setBusy(busy);
    if (busy) {
        layer_->setGeometry(card()->rect());
        layer_->show();
        layer_->raise();
        // Takes the focus from the field being edited, so that typing goes to the layer, where the
        // filter can drop it.
        layer_->setFocus(Qt::OtherFocusReason);
    } else {
        layer_->hide();
        // The focus is asked for the dialog itself, not for the field that had it before the save.
        setFocus(Qt::OtherFocusReason);
    }
}

// Climbs the parent widgets, so the dialog itself counts, as does a popup whose parents lead back
// here. An object that is no widget gives false.
bool EditorDialog::insideThis(const QObject* object) const {
    for (auto* w = qobject_cast<const QWidget*>(object); w; w = w->parentWidget()) {
        if (w == this) return true;
    }
    return false;
}

bool EditorDialog::eventFilter(QObject* watched, QEvent* event) {
    // The layer is in no layout, so nothing else resizes it with the card. Done before the busy
    // check, so that it also holds while the layer is hidden.
    if (watched == card() && event->type() == QEvent::Resize) layer_->setGeometry(card()->rect());
    // Once the dialog has finished, events pass again even if busy_ was never cleared.
    if (busy_ && !isFinished()) {
        // The window's close button waits for the save.
        if (watched == parentWidget() && event->type() == QEvent::Close) {
            // Ignoring the event tells Qt to keep the window open, and returning true keeps it
            // from the window's own handler.
            event->ignore();
            return true;
        }
        if (isBusyBlockedInput(event->type()) && watched->isWidgetType() && insideThis(watched)) return true;
    }
    return Dialog::eventFilter(watched, event);
}

void EditorDialog::retranslate() {
    // A text given by the opener stays as it was given when the language changes; only the default
    // words are looked up anew.
    cancel_->setText(editorOptions_.cancelText.isEmpty() ? kv::tr("cancel") : editorOptions_.cancelText);
    save_->setText(editorOptions_.saveText.isEmpty() ? kv::tr("save") : editorOptions_.saveText);
    // The cast holds because the constructor puts nothing but a BusyLayer in layer_; the header
    // knows it only as a QWidget, as the class is local to these sources.
    static_cast<BusyLayer*>(layer_)->setText(kv::tr("saving"));
}

void EditorDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    Dialog::changeEvent(event);
}

}  // namespace kv::ui
