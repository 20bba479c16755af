#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/ui/dialog.h"
#include "features/catalog/presentation/logic/weight_total.h"
#include "features/records/product.h"

class QAbstractButton;
class QLabel;

namespace kv {

// Builds up the weight of a weighed product from fixed steps: a scale badge, the product's English
// name ("Product" without one), "Enter Weight", the running weight in kilograms with three decimals,
// the buttons +50g … +5kg, +10kg and "C" (back to 0), then cancel and confirm. Confirm is enabled only
// above 0 and closes the dialog with the weight in kilograms (the value shown, rounded to grams);
// cancel, Escape and a click outside close it with none. 400 wide; every opening starts at 0.
class WeightPickerDialog : public ui::Dialog {
    Q_OBJECT
public:
    using Answer = std::function<void(std::optional<double>)>;

    // `answer` runs once, as it closes.
    WeightPickerDialog(QWidget* host, Product product, Answer answer);

    static WeightPickerDialog* ask(QWidget* host, const Product& product, Answer answer);

    QString titleText() const;
    QString weightText() const;
    const WeightTotal& weight() const { return weight_; }
    // The step buttons in their order (+50g … +5kg, then +10kg), "C", cancel and confirm.
    std::vector<QAbstractButton*> stepButtons() const { return steps_; }
    QAbstractButton* clearButton() const { return clear_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    QAbstractButton* confirmButton() const { return confirm_; }

private:
    void refresh();

    Product product_;
    Answer answer_;
    WeightTotal weight_;
    std::optional<double> result_;
    QString title_;
    QLabel* display_ = nullptr;
    std::vector<QAbstractButton*> steps_;
    QAbstractButton* clear_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    QAbstractButton* confirm_ = nullptr;
};

}  // namespace kv
