#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/time/clock.h"
#include "features/catalog/presentation/logic/barcode_scan.h"
#include "features/device/hardware/scale_profile.h"

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace kv {

// The keyboard-wedge listener of the selling row: it sees every key typed into the row, whether the
// row holds the keyboard itself or a field inside it does, and gathers scans (ScanBuffer) without
// keeping keys from anyone else.
//
// A scanner types into whatever has the keyboard, so the row takes it whenever it comes back on
// screen with the keyboard nowhere in it: when it is shown (after sign-in, after the open-register
// form), when a dialog or a page over the window (the back office) closes or goes, and when its
// window is activated. It leaves the keyboard where it is while a dialog or page covers the window,
// and with a widget inside the row (the search field the cashier chose) that has it.
//
// Each Enter submits once. Where no text field has the keyboard, the main Enter hands the gathered
// code over. In a text field (the top bar's search), the field's own Enter submits what it holds,
// unless a scan went into it: two or more characters come in a burst and end with the main Enter.
// Then the scanned characters are taken out of the field again (it keeps what it held before, so
// scans never pile up in it), the code is handed over and the Enter goes no further, so the field does
// not submit it a second time.
class BarcodeListener : public QObject {
    Q_OBJECT
public:
    using Submit = std::function<void(const QString& code)>;

    BarcodeListener(QWidget* scope, std::shared_ptr<Clock> clock, Submit submit);
    ~BarcodeListener() override;

    const ScanBuffer& buffer() const { return buffer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a key sent to `receiver` is typed into the row: it goes to the widget with the keyboard
    // (or to the window when none has it), and that widget is the row or inside it.
    bool typedIntoScope(QObject* receiver) const;
    bool handleKey(QWidget* target, QKeyEvent* key);
    // Whether the event may have left the keyboard outside the row while the row is on screen.
    bool mayLoseKeyboard(QObject* watched, QEvent* event) const;
    // Looks again once the event loop has carried out what follows (a closed dialog gives the
    // keyboard back to where it was before it opened, a deleted one lets it go).
    void takeKeyboardLater();
    // Gives the row the keyboard when the row is on screen, nothing covers it and the keyboard is
    // not on a visible widget inside it.
    void takeKeyboardIfLost();

    QPointer<QWidget> scope_;
    ScanBuffer buffer_;
    Submit submit_;
    bool lookPending_ = false;
    // The field a burst is being typed into, and what it held before the burst began.
    QPointer<QLineEdit> field_;
    QString fieldBefore_;
    int cursorBefore_ = 0;
};

// Where a submitted code goes (the scanner and the top bar's search field): it is trimmed, looked up
// through the catalogue machine provided above the scope (the stored catalogue, by its code
// indexes), and the product found goes into the cart provided there, with a notice "Added …" for 1
// second; the catalogue's search is then cleared (and submit says the code was taken, so the search
// field can be cleared too). A code that names nothing gives the notice
// "Barcode <code> not found". Scale barcodes are read with the scale profiles; when they or the
// catalogue cannot be read the entry ends without a word (logged).
//
// Nothing goes into a cart that is not on screen: while the register is locked (`canSell` false) or
// a dialog is open over the window, a code is ignored.
class BarcodeEntry {
public:
    using ScaleProfiles = std::function<std::vector<ScaleProfile>()>;

    BarcodeEntry(QWidget* scope, ScaleProfiles profiles, std::function<bool()> canSell);

    // Whether the code was taken: a product found and put into the cart.
    bool submit(const QString& text);

private:
    QPointer<QWidget> scope_;
    ScaleProfiles profiles_;
    std::function<bool()> canSell_;
};

}  // namespace kv
