#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/state/broadcast.h"
#include "core/ui/editor_dialog.h"
#include "features/settings/presentation/bloc/printer_profile_form.h"
#include "features/settings/presentation/bloc/printer_settings_cubit.h"

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace kv {

namespace ui {
class Form;
}

// Creates or changes one printer profile: its name, paper format, how the printer is reached and
// that mode's fields (an installed printer of this machine, an address and port, a print-server
// path or a Bluetooth address). Validates nothing; gives the built profile to `done` when Save is
// pressed. A click outside does not close it.
class PrinterProfileEditor : public ui::EditorDialog {
    Q_OBJECT
public:
    using Done = std::function<void(const PrinterProfile&)>;

    PrinterProfileEditor(QWidget* host, std::optional<PrinterProfile> profile, PrinterSettingsCubit& printers,
                         Done done);

    const PrinterProfileForm& form() const { return form_; }
    QLineEdit* nameField() const { return name_; }
    QAbstractButton* formatChip(ReceiptFormat format) const {
        return formats_[static_cast<std::size_t>(format)];
    }
    QAbstractButton* modeChip(PrinterConnectionMode mode) const {
        return modes_[static_cast<std::size_t>(mode)];
    }
    // The rows of the installed printers (installed mode), in list order.
    std::vector<QAbstractButton*> printerRows() const { return printerRows_; }
    // The fields of the mode shown; none for the other modes.
    QLineEdit* ipField() const;
    QLineEdit* portField() const;
    QLineEdit* serverPathField() const;
    QLineEdit* macField() const;
    QAbstractButton* primaryButton() const;

private:
    QWidget* formatChoices();
    QWidget* modeChoices();
    void choose();
    void renderInstalled();
    QLineEdit* shown(QLineEdit* field, PrinterConnectionMode mode) const;

    std::optional<PrinterProfile> original_;
    PrinterProfileForm form_;
    PrinterSettingsCubit& printers_;
    Done done_;
    Subscription subscription_;
    ui::Form* fields_ = nullptr;
    QLineEdit* name_ = nullptr;
    std::array<QAbstractButton*, 4> formats_{};
    std::array<QAbstractButton*, 4> modes_{};
    QVBoxLayout* installed_ = nullptr;
    std::vector<QAbstractButton*> printerRows_;
    QLineEdit* ip_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* serverPath_ = nullptr;
    QLineEdit* mac_ = nullptr;
};

// The paper format as a profile row and the editor show it: "80 mm", "58 mm", "A4", "A5", each in
// its colour.
QString formatChipText(ReceiptFormat format);
QColor formatChipColor(ReceiptFormat format);

}  // namespace kv
