#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "core/state/broadcast.h"
#include "core/ui/row_list.h"
#include "features/settings/presentation/bloc/printer_settings_cubit.h"
#include "features/settings/presentation/printer_profile_editor.h"
#include "features/settings/presentation/settings_pieces.h"

class QAbstractButton;

namespace kv {

// The printers tab: the printer profiles (with status, test print, edit, delete), the editor, and
// the search for printers on the network and over Bluetooth.
class PrintersTab : public QWidget {
    Q_OBJECT
public:
    PrintersTab(PrinterSettingsCubit& cubit, QWidget* parent);

    // Opens the editor for a new profile (none) or a stored one; it saves what the editor gives.
    void showEditor(std::optional<PrinterProfile> profile);
    // Asks before deleting the profile with this id.
    void askDelete(const QString& id);

    PrinterProfileEditor* openEditor() const { return editor_; }
    QAbstractButton* addButton() const { return add_; }
    // The rows as shown: one widget per profile, with its buttons named "testPrint", "edit",
    // "delete" and its texts in the property "rowText".
    QList<QWidget*> profileRows() const { return profiles_->rows(); }
    // The message of the profiles card when it shows no list.
    QString profilesMessage() const { return profiles_->message(); }

private:
    void render(const PrinterTabState& state);
    QWidget* profileRow(const PrinterProfile& profile, bool canEdit);
    QWidget* deviceRow(const HardwareDevice& device);

    PrinterSettingsCubit& cubit_;
    Subscription subscription_;
    settings_ui::Texts texts_;
    ui::RowList* profiles_ = nullptr;
    ui::RowList* devices_ = nullptr;
    QAbstractButton* add_ = nullptr;
    QPointer<PrinterProfileEditor> editor_;
};

}  // namespace kv
