#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/ui/editor_dialog.h"
#include "core/ui/editor_round_trip.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/units/domain/unit.h"
#include "features/units/presentation/unit_form.h"

namespace kv {

namespace ui {
class DropDown;
class TextField;
class ToggleRow;
}  // namespace ui

// The unit editor: names in English, French and Arabic, a code, an optional base unit with the
// conversion to it, and the active switch. It only collects and validates: it answers each valid
// Save with its result and stays open (its opener saves it, then closes it), or answers nothing
// when it is closed any other way.
class UnitEditDialog : public ui::EditorDialog {
    Q_OBJECT
public:
    using Answer = std::function<void(std::optional<UnitEditResult>)>;

    // `units`: the base-unit choices' source (empty when they could not be loaded).
    UnitEditDialog(QWidget* host, std::optional<Unit> unit, const std::vector<Unit>& units, Answer answer);
    ~UnitEditDialog() override;

    static UnitEditDialog* open(QWidget* host, std::optional<Unit> unit, const std::vector<Unit>& units,
                                Answer answer);

    UnitForm form() const;
    ui::Form* formRows() const { return rows_; }

private:
    ui::EditorAnswers<UnitEditResult> answer_;
    ui::Form* rows_;
    ui::TextField *nameEn_, *nameFr_, *nameAr_, *code_, *value_;
    ui::DropDown *base_, *operator_;
    ui::ToggleRow* active_;
};

}  // namespace kv
