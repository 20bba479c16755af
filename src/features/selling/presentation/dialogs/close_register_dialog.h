#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "core/ui/dialog.h"
#include "features/records/shift.h"

class QAbstractButton;
class QGridLayout;
class QLabel;
class QPlainTextEdit;

namespace kv {

namespace ui {
class Button;
class NumberField;
}  // namespace ui

// The close-register form: the shift's summary (when one is known), the cash counted in the drawer
// against the expected cash (Balanced ✓, Over by …, Short by …, following the typing) and optional
// notes. Confirming (the button, or Enter in the counted field) hands the counted amount (0 when the
// text is not a number) and the trimmed notes (none when blank) to `onClose`; the form stays open
// for its host to close. Cancel, the close button, Escape and a click beside it close it without
// effect. Every key typed reaches it, but a ui::KeyGuard holds back an Enter typed for what was on
// screen before (the lock's, say) or in its first half second; the counted field takes the keyboard
// as the form appears, its figure selected so that typing replaces it.
//
// The expected cash is the terminal's own figure (the summary given, else the opening amount), and
// the counted amount follows it until the cashier types one; setSummary() follows a fresh summary.
// The back office's summary (setServerSummary) never replaces it: when its expected cash differs by
// a cent or more, it is shown beside it as a warning.
class CloseRegisterDialog : public ui::Dialog {
    Q_OBJECT
public:
    using OnClose = std::function<void(double actualAmount, std::optional<QString> notes)>;

    CloseRegisterDialog(QWidget* host, Shift shift, std::optional<ShiftSummary> summary, QString currency,
                        OnClose onClose);

    void setSummary(std::optional<ShiftSummary> summary);
    const std::optional<ShiftSummary>& summary() const { return summary_; }
    void setServerSummary(std::optional<ShiftSummary> summary);
    // The warning about the back office's figure, empty when none is shown.
    QString serverWarningText() const;

    double actualAmount() const;
    double expectedAmount() const;
    QString differenceText() const;

    ui::NumberField* countedField() const { return counted_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QAbstractButton* confirmButton() const;
    QAbstractButton* cancelButton() const;
    QAbstractButton* closeButton() const;
    // The summary card's rows as "label: value" (for tests and the log), in order.
    QStringList summaryRows() const;

    void confirm();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuildSummary();
    void updateDifference();
    void updateServerWarning();

    Shift shift_;
    std::optional<ShiftSummary> summary_;
    std::optional<ShiftSummary> serverSummary_;
    QString currency_;
    bool countTyped_ = false;
    OnClose onClose_;

    QWidget* summaryArea_ = nullptr;
    ui::NumberField* counted_ = nullptr;
    QLabel* differenceIcon_ = nullptr;
    QLabel* difference_ = nullptr;
    QLabel* serverWarning_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    ui::Button* confirm_ = nullptr;
    ui::Button* cancel_ = nullptr;
    ui::Button* close_ = nullptr;
};

}  // namespace kv
