/*
 * Declares a widget that shows the state of a cubit it does not own and hands out its buttons by
 * position.
 */
#pragma once

#include <QWidget>

#include <vector>

#include "core/state/broadcast.h"
#include "features/settings/presentation/bloc/general_settings_cubit.h"
#include "features/settings/presentation/settings_pieces.h"

class QLabel;

namespace kv {

// The general tab: language, currency and accent colour, taken into use by its save button.
class GeneralTab : public QWidget {
    Q_OBJECT
public:
    GeneralTab(GeneralSettingsCubit& cubit, QWidget* parent);

    // index counts from 0 in the order of GeneralSettingsCubit::kLanguages and is not
    // range-checked, so it must be below the list's length.
    QAbstractButton* languageChip(int index) const { return languages_[static_cast<std::size_t>(index)]; }
    QAbstractButton* currencyChip(int index) const { return currencies_[static_cast<std::size_t>(index)]; }
    QAbstractButton* accentCircle(int index) const { return accents_[static_cast<std::size_t>(index)]; }
    QAbstractButton* saveButton() const { return save_; }
    QString selectedColourText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render(const GeneralSettingsState& state);

    // Held by reference, so the cubit must outlive the tab.
    GeneralSettingsCubit& cubit_;
    // Kept as a member since the listener it stands for captures this.
    Subscription subscription_;
    settings_ui::Texts texts_;
    std::vector<QAbstractButton*> languages_;
    std::vector<QAbstractButton*> currencies_;
    std::vector<QAbstractButton*> accents_;
    QLabel* selected_ = nullptr;
    QAbstractButton* save_ = nullptr;
};

}  // namespace kv
