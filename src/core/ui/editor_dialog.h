#pragma once

#include <QString>

#include "core/ui/dialog.h"

namespace kv::ui {

class Button;
class Form;
class LoadingState;

// The frame of an editor: a dialog with a title, a body (usually a Form), and a footer with Cancel
// and Save. Save asks (saveRequested); the opener saves and marks the editor busy meanwhile. While
// busy, a layer over the card shows a spinner and blocks every input: keys, clicks, Escape, a click
// outside and the window's close button do nothing, and Save shows its spinner.
class EditorDialog : public Dialog {
    Q_OBJECT
public:
    struct EditorOptions {
        QString title;
        int width = 560;
        QString saveText;    // empty: "Save"
        QString cancelText;  // empty: "Cancel"
        bool outsideClickCloses = false;
    };

    EditorDialog(QWidget* host, EditorOptions options);

    Button* saveButton() const { return save_; }
    Button* cancelButton() const { return cancel_; }

    // Save is offered only while the form is valid; Save shows every message first. The card is laid
    // out again whenever rows of the form appear or go.
    void setForm(Form* form);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    QWidget* busyLayer() const { return layer_; }

Q_SIGNALS:
    void saveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool insideThis(const QObject* object) const;
    void retranslate();

    EditorOptions editorOptions_;
    Button* save_;
    Button* cancel_;
    QWidget* layer_;
    Form* form_ = nullptr;
    bool busy_ = false;
};

}  // namespace kv::ui
