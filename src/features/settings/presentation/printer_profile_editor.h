#pragma once

#include <QRgb>

#include <functional>
#include <optional>
#include <vector>

#include "core/state/broadcast.h"
#include "core/ui/editor_dialog.h"
#include "features/settings/presentation/bloc/printer_profile_form.h"
#include "features/settings/presentation/bloc/printer_settings_cubit.h"

class QAbstractButton;
class QVBoxLayout;

namespace kv {

namespace ui {
class ChoiceChips;
class Form;
}  // namespace ui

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

    // The rows of the installed printers (installed mode), in list order.
    std::vector<QAbstractButton*> printerRows() const { return printerRows_; }
    QAbstractButton* primaryButton() const;

private:
    void choose();
    void renderInstalled();

    std::optional<PrinterProfile> original_;
    PrinterProfileForm form_;
    PrinterSettingsCubit& printers_;
    Done done_;
    Subscription subscription_;
    ui::Form* fields_ = nullptr;
    ui::ChoiceChips* formats_ = nullptr;
    ui::ChoiceChips* modes_ = nullptr;
    QVBoxLayout* installed_ = nullptr;
    std::vector<QAbstractButton*> printerRows_;
};

// How the printers tab and the editor show a connection mode: the editor's chip (a key and an
// icon) and the profile row's badge, and a paper format: "80 mm", "58 mm", "A4", "A5", each in its
// colour. In the editors' order.
struct PrinterModeLook {
    PrinterConnectionMode mode;
    const char* key;
    const char* icon;
    const char* rowText;
};
struct PaperFormatLook {
    ReceiptFormat format;
    const char* text;
    QRgb color;
};
const std::vector<PrinterModeLook>& printerModeLooks();
const std::vector<PaperFormatLook>& paperFormatLooks();
const PrinterModeLook& lookOf(PrinterConnectionMode mode);
const PaperFormatLook& lookOf(ReceiptFormat format);

}  // namespace kv
