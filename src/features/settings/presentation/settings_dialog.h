#pragma once

#include <QAbstractButton>
#include <QStringList>

#include <array>
#include <memory>
#include <string_view>

#include "core/i18n/tr_noop.h"
#include "core/ui/dialog.h"
#include "features/settings/presentation/bloc/settings_session.h"

class QLabel;

namespace kv {

namespace ui {
class SideNavPage;
}

class GeneralTab;
class ReceiptTab;
class PrintersTab;
class HardwareTab;
class ScaleTab;
class TerminalTab;
class AboutTab;

// One tab of the settings dialog: its key (the translation key of its name, and its identity) and
// its icon.
struct SettingsTabInfo {
    std::string_view key;
    std::string_view icon;
};

// The terminal's settings window: a 1060 × 720 box over the window (smaller windows shrink it) with
// a dark sidebar of seven tabs — general, receipt, printers, hardware, scale, terminal, about — and
// the chosen tab's content under a header. Nothing is saved by closing it: each tab saves through
// its own buttons. Escape, a click outside and the sidebar's close button close it.
class SettingsDialog : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr std::array<SettingsTabInfo, 7> kTabs{{
        {KV_TR_NOOP("general"), "tune"},
        {KV_TR_NOOP("receipt"), "receipt_long"},
        {KV_TR_NOOP("printers"), "print"},
        {KV_TR_NOOP("hardware"), "memory"},
        {KV_TR_NOOP("scale"), "scale"},
        {KV_TR_NOOP("terminal"), "developer_board"},
        {KV_TR_NOOP("about"), "info_outline"},
    }};
    static constexpr int kWidth = 1060;
    static constexpr int kHeight = 720;

    // Made on the services given; opened by open().
    SettingsDialog(QWidget* host, SettingsServices services);
    ~SettingsDialog() override;

    // Opens the dialog over `host`'s window with the application's own services (the side rail's
    // settings button).
    static SettingsDialog* show(QWidget* host);

    int selectedTab() const { return selected_; }
    void selectTab(int index);
    QStringList tabKeys() const;
    QAbstractButton* navItem(int index) const;
    QAbstractButton* closeButton() const { return close_; }
    QString headerTitle() const;

    SettingsSession& session() const { return *session_; }
    GeneralTab* generalTab() const { return general_; }
    ReceiptTab* receiptTab() const { return receipt_; }
    PrintersTab* printersTab() const { return printers_; }
    HardwareTab* hardwareTab() const { return hardware_; }
    ScaleTab* scaleTab() const { return scale_; }
    TerminalTab* terminalTab() const { return terminal_; }
    AboutTab* aboutTab() const { return about_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitHeight();
    void retranslate();

    std::unique_ptr<SettingsSession> session_;
    Subscription notices_;
    int selected_ = 0;
    ui::SideNavPage* root_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QLabel* subtitle_ = nullptr;
    GeneralTab* general_ = nullptr;
    ReceiptTab* receipt_ = nullptr;
    PrintersTab* printers_ = nullptr;
    HardwareTab* hardware_ = nullptr;
    ScaleTab* scale_ = nullptr;
    TerminalTab* terminal_ = nullptr;
    AboutTab* about_ = nullptr;
};

}  // namespace kv
