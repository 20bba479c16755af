#pragma once

#include <array>
#include <functional>
#include <optional>

#include "core/ui/editor_dialog.h"
#include "features/settings/presentation/bloc/scale_profile_form.h"

class QLabel;
class QLineEdit;
class QAbstractButton;

namespace kv {

namespace ui {
class ChoiceChips;
class Form;
}  // namespace ui

// Creates or changes one scale profile: its name, how the scale is reached, the protocol of a
// network scale and the layout of its label barcodes, with an example line that follows the
// typing. Validates nothing; gives the built profile to `done` when Save is pressed.
// A click outside does not close it.
class ScaleProfileEditor : public ui::EditorDialog {
    Q_OBJECT
public:
    using Done = std::function<void(const ScaleProfile&)>;
    // The layout fields, in the order shown.
    enum LayoutField { prefix, totalLength, decimals, codeStart, codeLength, valueStart, valueLength };

    ScaleProfileEditor(QWidget* host, std::optional<ScaleProfile> profile, Done done);

    const ScaleProfileForm& form() const { return form_; }
    QString title() const;
    QString exampleText() const;
    QLineEdit* nameField() const { return name_; }
    QLineEdit* layoutField(LayoutField which) const { return layout_[static_cast<std::size_t>(which)]; }
    QAbstractButton* modeChip(ScaleConnectionMode mode) const;
    QAbstractButton* valueTypeSegment(ScaleValueType type) const {
        return valueTypes_[static_cast<std::size_t>(type)];
    }
    QLineEdit* ipField() const { return ip_; }
    QLineEdit* portField() const { return port_; }
    QAbstractButton* primaryButton() const;

private:
    void renderValueType();
    void renderExample();

    ScaleProfileForm form_;
    ui::Form* fields_ = nullptr;
    QLineEdit* name_ = nullptr;
    ui::ChoiceChips* modes_ = nullptr;
    std::array<QAbstractButton*, 2> valueTypes_{};
    std::array<QLineEdit*, 7> layout_{};
    QLineEdit* ip_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLabel* example_ = nullptr;
};

}  // namespace kv
