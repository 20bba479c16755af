#pragma once

#include <QWidget>

#include "core/state/broadcast.h"
#include "features/settings/presentation/bloc/receipt_settings_cubit.h"
#include "features/settings/presentation/bloc/terminal_info_cubit.h"
#include "features/settings/presentation/settings_pieces.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kv {

// The terminal tab: the stored terminal record (device, ids, business type; never its token) and
// the branch logo, which is the receipt settings' logo.
class TerminalTab : public QWidget {
    Q_OBJECT
public:
    TerminalTab(TerminalInfoCubit& terminal, ReceiptSettingsCubit& receipt, QWidget* parent);

    enum class Shows { loading, none, record };
    Shows shows() const;
    // The rows shown, as "label: value".
    QStringList infoRows() const;
    QAbstractButton* removeLogoButton() const { return removeLogo_; }
    QAbstractButton* saveLogoButton() const { return saveLogo_; }
    QString logoPathText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void renderTerminal(const TerminalInfoState& state);
    void renderLogo(const ReceiptTabState& state);
    void pickLogo();

    TerminalInfoCubit& terminal_;
    ReceiptSettingsCubit& receipt_;
    Subscription terminalSubscription_;
    Subscription receiptSubscription_;
    settings_ui::Texts texts_;
    QStackedWidget* pages_ = nullptr;
    QLabel* noTerminal_ = nullptr;
    ui::SectionCard* device_ = nullptr;
    ui::SectionCard* connection_ = nullptr;
    settings_ui::LogoBox* logo_ = nullptr;
    QAbstractButton* removeLogo_ = nullptr;
    QWidget* pathBox_ = nullptr;
    QLabel* path_ = nullptr;
    QAbstractButton* saveLogo_ = nullptr;
};

}  // namespace kv
