#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "core/state/broadcast.h"
#include "core/ui/row_list.h"
#include "features/settings/presentation/bloc/scale_settings_cubit.h"
#include "features/settings/presentation/plu_list_dialog.h"
#include "features/settings/presentation/scale_profile_editor.h"
#include "features/settings/presentation/settings_pieces.h"

namespace kv {

// The scale tab: the scale profiles with a test weight reading, the editor, the search for scales
// on the network, and the PLU push and read-back of every configured network scale.
class ScaleTab : public QWidget {
    Q_OBJECT
public:
    ScaleTab(ScaleSettingsCubit& cubit, QWidget* parent);

    void showEditor(std::optional<ScaleProfile> profile);
    void askDelete(const QString& id);

    ScaleProfileEditor* openEditor() const { return editor_; }
    PluListDialog* openPluList() const { return pluList_; }
    QAbstractButton* addButton() const { return add_; }
    QAbstractButton* scanButton() const { return scan_; }
    // Rows as shown, with their texts in the property "rowText" and their buttons named.
    QList<QWidget*> profileRows() const { return profiles_->rows(); }
    QList<QWidget*> foundRows() const { return found_->rows(); }
    QList<QWidget*> pluRows() const { return plu_->rows(); }
    QString profilesMessage() const { return profiles_->message(); }
    QString discoveryMessage() const { return found_->message(); }
    QString pluMessage() const { return plu_->message(); }

private:
    void render(const ScaleTabState& state);
    QWidget* profileRow(const ScaleProfile& profile, bool canEdit);
    QWidget* foundRow(const ScaleProfile& found, const ScaleTabState& state);
    QWidget* pluRow(const ScaleProfile& profile, const ScaleTabState& state);

    ScaleSettingsCubit& cubit_;
    Subscription subscription_;
    Subscription pluTables_;
    settings_ui::Texts texts_;
    ui::RowList* profiles_ = nullptr;
    ui::RowList* found_ = nullptr;
    ui::RowList* plu_ = nullptr;
    QAbstractButton* add_ = nullptr;
    QAbstractButton* scan_ = nullptr;
    QWidget* scanning_ = nullptr;
    QPointer<ScaleProfileEditor> editor_;
    QPointer<PluListDialog> pluList_;
};

}  // namespace kv
