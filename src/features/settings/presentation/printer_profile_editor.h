#pragma once

#include <QRgb>

#include <functional>
#include <optional>
#include <vector>

#include "core/i18n/tr_noop.h"
#include "core/state/broadcast.h"
#include "core/ui/color_roles.h"
#include "core/ui/editor_dialog.h"
#include "features/settings/presentation/bloc/printer_profile_form.h"
#include "features/settings/presentation/bloc/printer_settings_cubit.h"

class QAbstractButton;

namespace kv {

namespace ui {
class Form;
class RadioList;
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
    std::vector<QAbstractButton*> printerRows() const;
    QAbstractButton* primaryButton() const;

private:
    void renderInstalled();

    PrinterProfileForm form_;
    PrinterSettingsCubit& printers_;
    Subscription subscription_;
    ui::Form* fields_ = nullptr;
    ui::RadioList* installed_ = nullptr;
};

// How the printers tab and the editor show a connection mode (the editor's chip: a key and an icon;
// the profile row's badge) and a paper format ("80 mm", "58 mm", "A4", "A5", each in its colour).
// Indexed by the enumerations' values, which are the editor's order.
struct PrinterModeLook {
    const char* key;
    const char* icon;
    const char* rowKey;  // the mode's name on a profile's row
};
struct PaperFormatLook {
    const char* key;
    QRgb color;
};
inline constexpr PrinterModeLook kPrinterModeLooks[] = {
    {KV_TR_NOOP("conn_installed"), "computer",
     //% "Installed Printer"
     KV_TR_NOOP("printer_mode_installed")},
    {KV_TR_NOOP("conn_network_direct"), "wifi",
     //% "Network Direct (TCP/IP)"
     KV_TR_NOOP("printer_mode_network_direct")},
    {KV_TR_NOOP("conn_print_server"), "dns",
     //% "Print Server"
     KV_TR_NOOP("printer_mode_print_server")},
    {KV_TR_NOOP("conn_bluetooth"), "bluetooth",
     //% "Bluetooth"
     KV_TR_NOOP("printer_mode_bluetooth")},
};
inline constexpr PaperFormatLook kPaperFormatLooks[] = {
    {KV_TR_NOOP("format_80mm"), ui::roles::connection::installed},
    {KV_TR_NOOP("format_58mm"), ui::roles::connection::networkDirect},
    //% "A4"
    {KV_TR_NOOP("format_a4"), ui::roles::connection::printServer},
    //% "A5"
    {KV_TR_NOOP("format_a5"), ui::roles::connection::bluetooth},
};
inline const PrinterModeLook& lookOf(PrinterConnectionMode mode) {
    return kPrinterModeLooks[static_cast<int>(mode)];
}
inline const PaperFormatLook& lookOf(ReceiptFormat format) {
    return kPaperFormatLooks[static_cast<int>(format)];
}

}  // namespace kv
