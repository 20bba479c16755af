/*
 * Adds printers to the generic tab of stored profiles: a row for each profile with its badges and
 * buttons, and a second section that lists the devices a scan has found. The buttons call the
 * cubit or open the editor and the delete question. Both lists are drawn in render from the
 * cubit's state, which the base class passes in at the start, on each change and after a change of
 * language.
 */
#include "features/settings/presentation/printers_tab.h"

#include <QHBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"

namespace kv {

using namespace settings_ui;

// The base constructor has already built the banner and the profiles section from the look given
// here, so this body just adds the device section below them. The banner is made without text
// because the base class fills its label from bannerKey.
PrintersTab::PrintersTab(PrinterSettingsCubit& cubit, QWidget* parent)
    : ProfilesTab(
          cubit, parent,
          {.banner = infoBanner("info_outline", {}, color(roles::highlightStrong),
                                color(roles::highlightPale), color(roles::highlightBorder), nullptr),
           //% "Create named printer profiles for each printing role: Cashier Bill, Kitchen, Administration, Waiter, Stock… Each profile can target an installed OS printer, a network printer, a print server, or Bluetooth."
           .bannerKey = KV_TR_NOOP("printers_banner"),
           .icon = "print",
           .colour = color(roles::highlight),
           .titleKey = KV_TR_NOOP("settings_printer_profiles"),
           .addKey = KV_TR_NOOP("label_add_profile"),
           .deleteKey = KV_TR_NOOP("delete_profile"),
           //% "The printer profiles could not be read (%1). Changes are off, so they are not overwritten."
           .failureKey = KV_TR_NOOP("printer_profiles_unreadable"),
           .emptyIcon = "print_disabled",
           //% "No profiles yet — tap Add Profile"
           .emptyKey = KV_TR_NOOP("printer_profiles_empty")}) {
    const QColor blue = color(roles::highlight);
    devices_ = new ui::RowList(nullptr, 6, /*scrolls=*/true);
    // The fixed height keeps a long scan result inside the scrolling list instead of making the
    // tab longer.
    devices_->setFixedHeight(156);
    auto* discover =
        listSection(column_, texts_, "cell_tower", blue, KV_TR_NOOP("settings_discover_printers"), devices_);
    auto* scanRow = new QHBoxLayout;
    scanRow->setSpacing(10);
    // Both scan buttons share this builder. It captures locals by reference because it runs only
    // inside the constructor, while the lambdas it registers outlive the constructor and so copy
    // what they need.
    const auto scanButton = [&](const QColor& colour, std::string_view icon, const char* key,
                                bool bluetooth) {
        auto* button = ui::toneButton(colour, icon, {}, false, discover);
        texts_.add([button, key] { button->setText(kv::tr(key)); });
        connect(button, &QAbstractButton::clicked, this,
                [this, bluetooth] { bluetooth ? cubit_.scanBluetooth() : cubit_.scanNetwork(); });
        scanRow->addWidget(button, 1);
    };
    scanButton(blue, "wifi", KV_TR_NOOP("label_scan_network"), false);
    scanButton(color(roles::violet), "bluetooth", KV_TR_NOOP("label_scan_bluetooth"), true);
    discover->body()->insertLayout(0, scanRow);
    // Has to come last: it closes the column with a stretch and renders at once, and render
    // already uses devices_.
    follow();
}

PrinterProfileEditor* PrintersTab::newEditor(std::optional<PrinterProfile> profile,
                                             PrinterProfileEditor::Done done) {
    return new PrinterProfileEditor(this, std::move(profile), cubit_, std::move(done));
}

void PrintersTab::render(const PrinterTabState& s) {
    showProfiles(s, [this](const PrinterProfile& p, bool canEdit) { return profileRow(p, canEdit); });
    // Three cases: no scan yet, a scan without a result, and a result. An empty list counts as a
    // result, so it does not bring the spinner back.
    if (!s.scanStarted) {
        //% "Press scan to discover devices"
        devices_->showEmpty("search", kv::tr("press_scan_devices"));
    } else if (!s.found) {
        devices_->showLoading();
    } else {
        devices_->setRowsOf(
            *s.found, [this](const HardwareDevice& d) { return deviceRow(d); }, "devices",
            //% "No devices found"
            kv::tr("devices_none_found"));
    }
}

QWidget* PrintersTab::profileRow(const PrinterProfile& profile, bool canEdit) {
    const bool configured = profile.isConfigured();
    auto* row = new ProfileRow(QStringLiteral("profileRow"), profile.label, configured);
    const PaperFormatLook& format = lookOf(profile.format);
    // lookOf indexes its table by the enumeration's value without a range check, so a new mode or
    // format needs its table entry at the same position.
    row->addBadge(kv::tr(lookOf(profile.connectionMode).rowKey), color(roles::highlight),
                  color(roles::highlightContainer));
    row->addBadge(kv::tr(format.key), color(format.color), color(format.color).lighter(185));
    if (!configured) row->addNotConfigured();
    row->setProperty("rowText", row->text());
    //% "Test print"
    auto* test =
        row->addAction("testPrint", "play_arrow", kv::tr("test_print_label"), color(roles::successStrong));
    test->setEnabled(configured);
    // Keeps a copy of the whole profile for the print, while the delete action below keeps just
    // the id, which askDelete passes on with the profiles of that moment.
    connect(test, &QAbstractButton::clicked, this, [this, profile] { cubit_.testPrint(profile); });
    row->addEditDelete(
        canEdit, [this, profile] { showEditor(profile); }, [this, id = profile.id] { askDelete(id); });
    return row;
}

// A device without an address shows the word for unknown, and a connection type other than network
// gets the Bluetooth icon.
QWidget* PrintersTab::deviceRow(const HardwareDevice& device) {
    //% "Unknown"
    const QString address = device.address.value_or(kv::tr("unknown_label"));
    auto* row = new ui::ItemRow(
        ui::iconLabel(device.connectionType == ConnectionType::network ? "print" : "bluetooth", 20,
                      color(roles::highlight), nullptr),
        device.name,
        {.titleSize = 13,
         .titleWeight = QFont::DemiBold,
         .margins = {4, 4, 4, 4},
         .spacing = 10,
         .lineSpacing = 1,
         .framed = false});
    row->addDetail(address);
    row->setProperty("rowText", row->text());
    auto* connectButton = ui::toneButton(color(roles::highlight), {}, kv::tr("connect_label"), false, row);
    connectButton->setControlHeight(32);
    connect(connectButton, &QAbstractButton::clicked, this, [this, device] { cubit_.connect(device); });
    row->addTrailing(connectButton);
    return row;
}

}  // namespace kv
