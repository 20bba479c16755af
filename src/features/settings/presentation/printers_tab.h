#pragma once

#include "features/settings/presentation/bloc/printer_settings_cubit.h"
#include "features/settings/presentation/printer_profile_editor.h"
#include "features/settings/presentation/profiles_tab.h"

namespace kv {

// The printers tab: the printer profiles (with status, test print, edit, delete), the editor, and
// the search for printers on the network and over Bluetooth. A profile's row has its buttons named
// "testPrint", "edit" and "delete".
class PrintersTab : public ProfilesTab<PrinterSettingsCubit, PrinterProfileEditor> {
    Q_OBJECT
public:
    PrintersTab(PrinterSettingsCubit& cubit, QWidget* parent);

private:
    PrinterProfileEditor* newEditor(std::optional<PrinterProfile> profile,
                                    PrinterProfileEditor::Done done) override;
    void render(const PrinterTabState& state) override;
    QWidget* profileRow(const PrinterProfile& profile, bool canEdit);
    QWidget* deviceRow(const HardwareDevice& device);

    ui::RowList* devices_ = nullptr;
};

}  // namespace kv
