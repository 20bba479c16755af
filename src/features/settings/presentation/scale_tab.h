#pragma once

#include <QPointer>

#include "features/settings/presentation/bloc/scale_settings_cubit.h"
#include "features/settings/presentation/plu_list_dialog.h"
#include "features/settings/presentation/profiles_tab.h"
#include "features/settings/presentation/scale_profile_editor.h"

namespace kv {

// The scale tab: the scale profiles with a test weight reading, the editor, the search for scales
// on the network, and the PLU push and read-back of every configured network scale.
class ScaleTab : public ProfilesTab<ScaleSettingsCubit, ScaleProfileEditor> {
    Q_OBJECT
public:
    ScaleTab(ScaleSettingsCubit& cubit, QWidget* parent);

    PluListDialog* openPluList() const { return pluList_; }
    QAbstractButton* scanButton() const { return scan_; }
    // Rows as shown, with their texts in the property "rowText" and their buttons named.
    QList<QWidget*> foundRows() const { return found_->rows(); }
    QList<QWidget*> pluRows() const { return plu_->rows(); }
    QString discoveryMessage() const { return found_->message(); }
    QString pluMessage() const { return plu_->message(); }

private:
    ScaleProfileEditor* newEditor(std::optional<ScaleProfile> profile,
                                  ScaleProfileEditor::Done done) override;
    void render(const ScaleTabState& state) override;
    QWidget* profileRow(const ScaleProfile& profile, bool canEdit);
    QWidget* foundRow(const ScaleProfile& found, const ScaleTabState& state);
    QWidget* pluRow(const ScaleProfile& profile, const ScaleTabState& state);

    Subscription pluTables_;
    ui::RowList* found_ = nullptr;
    ui::RowList* plu_ = nullptr;
    QAbstractButton* scan_ = nullptr;
    QWidget* scanning_ = nullptr;
    QPointer<PluListDialog> pluList_;
};

}  // namespace kv
