#include "features/settings/presentation/printers_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"

namespace kv {

using namespace settings_ui;
using ui::color;
namespace roles = ui::roles;

PrintersTab::PrintersTab(PrinterSettingsCubit& cubit, QWidget* parent) : QWidget(parent), cubit_(cubit) {
    QVBoxLayout* column = tabColumn(this);
    QWidget* content = column->parentWidget();
    column->addWidget(infoBanner(
        "info_outline",
        QStringLiteral(
            "Create named printer profiles for each printing role: Cashier Bill, Kitchen, Administration, "
            "Waiter, Stock\u2026 Each profile can target an installed OS printer, a network printer, a "
            "print server, or Bluetooth."),
        color(roles::highlightStrong), color(roles::highlightPale), color(roles::highlightBorder), content));

    const QColor blue = color(roles::highlight);
    auto* profilesCard = sectionCard("print", blue, content);
    auto* add = headerTextButton("add", blue, profilesCard);
    texts_.add([profilesCard, add] {
        profilesCard->setTitle(kv::tr("settings_printer_profiles"));
        add->setText(kv::tr("label_add_profile"));
    });
    connect(add, &QAbstractButton::clicked, this, [this] { showEditor(std::nullopt); });
    add_ = add;
    profilesCard->setTrailing(add);
    profiles_ = new ui::RowList(profilesCard);
    profilesCard->body()->addWidget(profiles_);
    column->addWidget(profilesCard);

    auto* discover = sectionCard("cell_tower", blue, content);
    auto* scanRow = new QHBoxLayout;
    scanRow->setSpacing(10);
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
    texts_.add([discover] { discover->setTitle(kv::tr("settings_discover_printers")); });
    discover->body()->addLayout(scanRow);
    devices_ = new ui::RowList(discover, 6, /*scrolls=*/true);
    devices_->setFixedHeight(156);
    discover->body()->addWidget(devices_);
    column->addWidget(discover);
    column->addStretch(1);

    subscription_ = cubit_.listen([this](const PrinterTabState& s) { render(s); });
    render(cubit_.state());
}

void PrintersTab::render(const PrinterTabState& s) {
    add_->setEnabled(s.canEdit());
    if (s.status == LoadStatus::loading) {
        profiles_->showLoading();
    } else if (s.status == LoadStatus::failed) {
        profiles_->showEmpty(
            "error_outline",
            QStringLiteral(
                "The printer profiles could not be read (%1). Changes are off, so they are not overwritten.")
                .arg(s.loadError));
    } else {
        QList<QWidget*> rows;
        for (const PrinterProfile& profile : s.profiles) rows << profileRow(profile, s.canEdit());
        profiles_->setRows(rows, "print_disabled", QStringLiteral("No profiles yet \u2014 tap Add Profile"));
    }

    if (!s.scanStarted) {
        devices_->showEmpty("search", QStringLiteral("Press scan to discover devices"));
    } else if (!s.found) {
        devices_->showLoading();
    } else {
        QList<QWidget*> rows;
        for (const HardwareDevice& device : *s.found) rows << deviceRow(device);
        devices_->setRows(rows, "devices", QStringLiteral("No devices found"));
    }
}

QWidget* PrintersTab::profileRow(const PrinterProfile& profile, bool canEdit) {
    const bool configured = profile.isConfigured();
    auto* row = new ProfileRow(QStringLiteral("profileRow"), profile.label, configured);
    const PaperFormatLook& format = lookOf(profile.format);
    QStringList texts{profile.label, QString::fromLatin1(lookOf(profile.connectionMode).rowText),
                      QString::fromLatin1(format.text)};
    row->addBadge(texts[1], color(roles::highlight), color(roles::highlightContainer));
    row->addBadge(texts[2], color(format.color), color(format.color).lighter(185));
    if (!configured) {
        texts << QStringLiteral("Not configured");
        row->addNotConfigured();
    }
    row->setProperty("rowText", texts.join(QStringLiteral(" | ")));
    auto* test =
        row->addAction("testPrint", "play_arrow", QStringLiteral("Test print"), color(roles::successStrong));
    test->setEnabled(configured);
    connect(test, &QAbstractButton::clicked, this, [this, profile] { cubit_.testPrint(profile); });
    row->addEditDelete(
        canEdit, [this, profile] { showEditor(profile); }, [this, id = profile.id] { askDelete(id); });
    return row;
}

QWidget* PrintersTab::deviceRow(const HardwareDevice& device) {
    auto* row = new QWidget;
    const QString address = device.address.value_or(QStringLiteral("Unknown"));
    row->setProperty("rowText", device.name + QStringLiteral(" | ") + address);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(10);
    layout->addWidget(ui::iconLabel(device.connectionType == ConnectionType::network ? "print" : "bluetooth",
                                    20, color(roles::highlight), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(ui::textLabel(device.name, 13, QFont::DemiBold, color(roles::onSurface), row));
    texts->addWidget(ui::textLabel(address, 11, QFont::Normal, color(roles::onSurfaceMuted), row));
    layout->addLayout(texts, 1);
    auto* connectButton = ui::toneButton(color(roles::highlight), {}, kv::tr("connect_label"), false, row);
    connectButton->setControlHeight(32);
    connect(connectButton, &QAbstractButton::clicked, this, [this, device] { cubit_.connect(device); });
    layout->addWidget(connectButton);
    return row;
}

void PrintersTab::showEditor(std::optional<PrinterProfile> profile) {
    editor_ = new PrinterProfileEditor(this, std::move(profile), cubit_,
                                       [this](const PrinterProfile& built) { cubit_.save(built); });
    editor_->open();
}

void PrintersTab::askDelete(const QString& id) {
    for (const PrinterProfile& p : cubit_.state().profiles) {
        if (p.id == id)
            return confirmRemove(this, KV_TR_NOOP("delete_profile"), p.label,
                                 [this, id] { cubit_.remove(id); });
    }
}

void PrintersTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        texts_.apply();
        render(cubit_.state());
    }
    QWidget::changeEvent(event);
}

}  // namespace kv
