/*
 * Builds a column of labelled fields and keeps their visibility, messages and save button in step
 * with what the fields hold. Adding a row connects the change signal of a field it recognises;
 * that signal marks the row touched and runs refresh(). The pass evaluates the rows first,
 * announces rows that came or went, then updates the save button and reports a change of overall
 * validity. Validators and visibility rules run as soon as they are set, so what they capture must
 * already be usable.
 */
#include "core/ui/form.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/ui/color_roles.h"
#include "core/ui/labels.h"
#include "core/ui/text_field.h"
#include "core/ui/toggle.h"

namespace kv::ui {

// Refreshing here runs the new check before the call returns, so a form with a wrong initial value
// turns invalid while it is still being built.
Form::Row& Form::Row::validate(Validator validator) {
    validator_ = std::move(validator);
    form_->refresh();
    return *this;
}

Form::Row& Form::Row::visibleWhen(Visibility visible) {
    visible_ = std::move(visible);
    form_->refresh();
    return *this;
}

Form::Row& Form::Row::besidePrevious() {
    // Move this row's box into a line with the box of the row before it.
    Form::Row* previous = nullptr;
    // Rows are compared by address, and the loop leaves the last row before this one. The first
    // row has none and stays where it is.
    for (auto& r : form_->rows_) {
        if (&r == this) break;
        previous = &r;
    }
    if (!previous) return *this;
    QBoxLayout* target = previous->into_;
    QWidget* prevBox = previous->box_;
    // A third row finds the line the first two already share, recognised by its object name, and
    // joins it instead of nesting another line.
    if (auto* line = qobject_cast<QWidget*>(prevBox->parentWidget());
        line && line->objectName() == QLatin1String("formLine")) {
        into_->removeWidget(box_);
        static_cast<QHBoxLayout*>(line->layout())->addWidget(box_, 1);
        into_ = previous->into_;
        return *this;
    }
    auto* line = new QWidget(prevBox->parentWidget());
    line->setObjectName(QStringLiteral("formLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The index must be read while the previous box is still in the layout. With boxes A, B and C,
    // putting C beside B reads 1, takes both out and inserts the new line at 1, below A.
    const int at = target->indexOf(prevBox);
    target->removeWidget(prevBox);
    into_->removeWidget(box_);
    prevBox->setParent(line);
    box_->setParent(line);
    row->addWidget(prevBox, 1, Qt::AlignTop);
    row->addWidget(box_, 1, Qt::AlignTop);
    target->insertWidget(at, line);
    // This stays the outer layout, not the line's own, so a later row that joins the line inherits
    // the same outer layout.
    into_ = target;
    return *this;
}

Form::Row& Form::Row::hint(const QString& text) {
    hint_->setText(text);
    // isHidden() reports the explicit hidden state, so this also works while the form itself is
    // not yet on screen, when isVisible() would be false for each child.
    hint_->setVisible(!text.isEmpty() && message_->isHidden());
    return *this;
}

Form::Row& Form::Row::required() {
    required_ = true;
    Form::showLabel(*this);
    return *this;
}

Form::Row& Form::Row::stretch(int share) {
    // Both calls look the box up in into_, so they take effect only while the box is a direct item
    // of that layout.
    into_->setStretchFactor(box_, share);
    into_->setAlignment(box_, Qt::AlignTop);
    return *this;
}

QHBoxLayout* Form::line(QBoxLayout* column, int spacing) {
    auto* line = new QHBoxLayout;
    line->setSpacing(spacing);
    column->addLayout(line);
    return line;
}

// Asks the rule afresh instead of reading the box's state, so evaluate() can compare the two. A
// row without a rule is always shown.
bool Form::Row::isShown() const {
    return !visible_ || visible_();
}

QString Form::Row::message() const {
    return message_->isHidden() ? QString() : message_->text();
}

bool Form::Row::showsMessage() const {
    return !message_->isHidden();
}

Form::Form(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("form"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(14);
}

Form::Row& Form::row(const QString& key, const QString& label, QWidget* field, QBoxLayout* into) {
    // A deque keeps references to its elements valid when it grows at the end, so the returned row
    // can still be used after more rows are added. A vector could move the rows and break this.
    Row& r = rows_.emplace_back();
    r.form_ = this;
    r.key_ = key;
    r.field_ = field;
    r.into_ = into ? into : column_;
    // A layout not yet attached to a widget has no parent widget, so the form becomes the box's
    // parent for the time being.
    r.box_ = new QWidget(r.into_->parentWidget() ? r.into_->parentWidget() : this);
    r.box_->setObjectName(QStringLiteral("row_") + key);
    auto* column = new QVBoxLayout(r.box_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    r.label_ = textLabel({}, 12, QFont::Medium, color(roles::onSurfaceMuted), r.box_);
    r.text_ = label;
    showLabel(r);
    column->addWidget(r.label_);
    field->setParent(r.box_);
    column->addWidget(field);
    r.message_ = textLabel({}, 12, QFont::Medium, color(roles::tones::danger.ink), r.box_);
    r.message_->setObjectName(QStringLiteral("message_") + key);
    r.message_->setWordWrap(true);
    r.message_->hide();
    column->addWidget(r.message_);
    r.hint_ = textLabel({}, 11, QFont::Normal, color(roles::onSurfaceFaint), r.box_);
    r.hint_->setWordWrap(true);
    r.hint_->hide();
    column->addWidget(r.hint_);
    r.into_->addWidget(r.box_);
    // The new row has no validator yet and is untouched, so this refresh settles its visibility
    // without showing a message.
    watch(r);
    refresh();
    return r;
}

// Gives the first match, so keys should be unique: watch() finds the touched row through this
// lookup, and a duplicate key would lead it to the earlier row.
Form::Row* Form::find(const QString& key) {
    for (Row& r : rows_) {
        if (r.key_ == key) return &r;
    }
    return nullptr;
}

void Form::setLabel(const QString& key, const QString& label) {
    if (Row* r = find(key)) {
        r->text_ = label;
        showLabel(*r);
    }
}

void Form::showLabel(Row& row) {
    if (row.required_) {
        row.label_->setTextFormat(Qt::RichText);
        // The label is escaped because rich text would read it as markup: "A < B" becomes "A &lt;
        // B" before the star is added.
        row.label_->setText(QStringLiteral("%1<span style=\"color:%2\"> *</span>")
                                .arg(row.text_.toHtmlEscaped(), color(roles::tones::danger.ink).name()));
        row.label_->setInk(color(roles::onSurface));
    } else {
        row.label_->setText(row.text_);
    }
    // A row without a label hides the widget, so the layout keeps no room for an empty line.
    row.label_->setVisible(!row.text_.isEmpty());
}

// Picks the change signal by the field's type. The handler captures the key and looks the row up
// again when it runs.
void Form::watch(Row& row) {
    QWidget* f = row.field_;
    const QString key = row.key_;
    auto touched = [this, key] {
        if (Row* r = find(key)) r->touched_ = true;
        refresh();
    };
    if (auto* e = qobject_cast<QLineEdit*>(f)) {
        connect(e, &QLineEdit::textChanged, this, touched);
    } else if (auto* c = qobject_cast<QComboBox*>(f)) {
        connect(c, &QComboBox::currentIndexChanged, this, touched);
    } else if (auto* b = qobject_cast<QAbstractButton*>(f)) {
        connect(b, &QAbstractButton::toggled, this, touched);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(f)) {
        connect(p, &QPlainTextEdit::textChanged, this, touched);
    } else if (auto* t = qobject_cast<QTextEdit*>(f)) {
        // This test must come before the one for QAbstractSpinBox, its base class; otherwise date
        // fields would report only when editing ends.
        connect(t, &QTextEdit::textChanged, this, touched);
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(f)) {
        connect(d, &QDateTimeEdit::dateTimeChanged, this, touched);
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(f)) {
        // The common base class has no value signal, so spin boxes are checked when editing ends,
        // by Enter or loss of focus, not at each step.
        connect(s, &QAbstractSpinBox::editingFinished, this, touched);
    } else if (auto* toggle = qobject_cast<ToggleRow*>(f)) {
        connect(toggle, &ToggleRow::toggled, this, touched);
    } else if (f->metaObject()->indexOfSignal("changed()") >= 0) {
        // Any other part tells through a changed() signal of its own.
        connect(f, SIGNAL(changed()), this, SLOT(fieldChanged()));
    }
}

void Form::fieldChanged() {
    for (Row& r : rows_) {
        // sender() is only meaningful while a signal is being delivered, so this slot must not be
        // called directly.
        if (r.field_ == sender()) r.touched_ = true;
    }
    refresh();
}

bool Form::evaluate(Row& row, bool showAll) {
    const bool shown = row.isShown();
    // The two are equal exactly when the box is in the wrong state: hidden though it should show,
    // or not hidden though it should go.
    const bool changed = row.box_->isHidden() == shown;
    row.box_->setVisible(shown);
    QString message;
    // A hidden row's validator is not run, so its message stays empty and cannot block saving.
    if (shown && row.validator_) message = row.validator_();
    // An empty required field in a new form fails its check but stays quiet until it is edited or
    // validateAll() has run.
    const bool show = !message.isEmpty() && (row.touched_ || showAll);
    if (show) row.message_->setText(message);
    row.message_->setVisible(show);
    row.hint_->setVisible(!show && !row.hint_->text().isEmpty());
    return changed;
}

// Runs the validators again, after evaluate() has already called them in the same refresh, so they
// should be quick and free of side effects.
bool Form::isValid() const {
    for (const Row& r : rows_) {
        if (r.isShown() && r.validator_ && !r.validator_().isEmpty()) return false;
    }
    return true;
}

bool Form::validateAll() {
    // The flag is never cleared, so from here on wrong rows show their messages even if untouched.
    showAll_ = true;
    refresh();
    return valid_;
}

void Form::refresh() {
    bool shownChanged = false;
    // evaluate() stands left of the || on purpose: the other way round, the first changed row
    // would short-circuit the rest and leave them unevaluated.
    for (Row& r : rows_) shownChanged = evaluate(r, showAll_) || shownChanged;
    if (shownChanged) Q_EMIT this->shownChanged();
    const bool valid = isValid();
    // The guarded pointer becomes null when the button is deleted, so the form may outlive it.
    if (save_) save_->setEnabled(valid);
    if (valid != valid_) {
        // Stored before the signal goes out, so a slot that calls refresh() again does not
        // announce the same change twice.
        valid_ = valid;
        Q_EMIT validityChanged(valid);
    }
}

void Form::bindSave(QAbstractButton* save) {
    save_ = save;
    refresh();
    if (save_) save_->setEnabled(valid_);
}

}  // namespace kv::ui
