#include "features/settings/presentation/printers_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"

namespace kv {
namespace {

using namespace settings_ui;
using ui::color;
namespace roles = ui::roles;

// A search button of the discovery card, in its colour.
QAbstractButton* scanButton(const QColor& colour, std::string_view icon, const char* key, Texts& texts,
                            QWidget* parent) {
    auto* button = ui::toneButton(colour, icon, {}, false, parent);
    texts.add([button, key] { button->setText(kv::tr(key)); });
    return button;
}

}  // namespace

PrintersTab::PrintersTab(PrinterSettingsCubit& cubit, QWidget* parent) : QWidget(parent), cubit_(cubit) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(infoBanner(
        "info_outline",
        QStringLiteral(
            "Create named printer profiles for each printing role: Cashier Bill, Kitchen, Administration, "
            "Waiter, Stock\u2026 Each profile can target an installed OS printer, a network printer, a "
            "print server, or Bluetooth."),
        color(roles::highlightStrong), color(roles::highlightPale), color(roles::highlightBorder), content));

    const QColor blue = color(roles::highlight);
    auto* profilesCard = sectionCard("print", blue, content);
    texts_.add([profilesCard] { profilesCard->setTitle(kv::tr("settings_printer_profiles")); });
    auto* add = headerTextButton("add", blue, profilesCard);
    texts_.add([add] { add->setText(kv::tr("label_add_profile")); });
    connect(add, &QAbstractButton::clicked, this, [this] { showEditor(std::nullopt); });
    add_ = add;
    profilesCard->setTrailing(add);
    profilesArea_ = new ui::LoadArea(boxOf(profiles_), profilesCard);
    profilesCard->body()->addWidget(profilesArea_);
    column->addWidget(profilesCard);

    auto* discover = sectionCard("cell_tower", blue, content);
    texts_.add([discover] { discover->setTitle(kv::tr("settings_discover_printers")); });
    auto* scanRow = new QHBoxLayout;
    scanRow->setSpacing(10);
    auto* scanNetwork = scanButton(blue, "wifi", KV_TR_NOOP("label_scan_network"), texts_, discover);
    connect(scanNetwork, &QAbstractButton::clicked, this, [this] { cubit_.scanNetwork(); });
    auto* scanBluetooth =
        scanButton(color(roles::violet), "bluetooth", KV_TR_NOOP("label_scan_bluetooth"), texts_, discover);
    connect(scanBluetooth, &QAbstractButton::clicked, this, [this] { cubit_.scanBluetooth(); });
    scanRow->addWidget(scanNetwork, 1);
    scanRow->addWidget(scanBluetooth, 1);
    discover->body()->addLayout(scanRow);
    QWidget* devices = boxOf(devices_, 6);
    discoveryArea_ = new ui::LoadArea(ui::scrollColumn(devices, nullptr), discover);
    discoveryArea_->setFixedHeight(156);
    discover->body()->addWidget(discoveryArea_);
    column->addWidget(discover);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui::scrollColumn(content, this));

    subscription_ = cubit_.listen([this](const PrinterTabState& s) { render(s); });
    render(cubit_.state());
}

void PrintersTab::render(const PrinterTabState& s) {
    ui::clearLayout(profiles_);
    add_->setEnabled(s.canEdit());
    switch (s.status) {
        case LoadStatus::loading:
            profilesArea_->showLoading();
            break;
        case LoadStatus::failed:
            profilesArea_->showEmpty(
                "error_outline",
                QStringLiteral(
                    "The printer profiles could not be read (%1). Changes are off, so they are not "
                    "overwritten.")
                    .arg(s.loadError));
            break;
        case LoadStatus::ready:
            if (s.profiles.empty()) {
                profilesArea_->showEmpty("print_disabled",
                                         QStringLiteral("No profiles yet \u2014 tap Add Profile"));
                break;
            }
            for (const PrinterProfile& profile : s.profiles)
                profiles_->addWidget(profileRow(profile, s.canEdit()));
            // The rows keep their height when the area is taller than they need.
            profiles_->addStretch(1);
            profilesArea_->showContent();
            break;
    }

    ui::clearLayout(devices_);
    if (!s.scanStarted) {
        discoveryArea_->showEmpty("search", QStringLiteral("Press scan to discover devices"));
    } else if (!s.found) {
        discoveryArea_->showLoading();
    } else if (s.found->empty()) {
        discoveryArea_->showEmpty("devices", QStringLiteral("No devices found"));
    } else {
        for (const HardwareDevice& device : *s.found) devices_->addWidget(deviceRow(device));
        devices_->addStretch(1);
        discoveryArea_->showContent();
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
    auto* edit = row->addAction("edit", "edit", QStringLiteral("Edit"), color(roles::highlight));
    edit->setEnabled(canEdit);
    connect(edit, &QAbstractButton::clicked, this, [this, profile] { showEditor(profile); });
    auto* remove =
        row->addAction("delete", "delete_outline", QStringLiteral("Delete"), color(roles::tones::danger.ink));
    remove->setEnabled(canEdit);
    connect(remove, &QAbstractButton::clicked, this, [this, id = profile.id] { askDelete(id); });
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
    auto* editor = new PrinterProfileEditor(this, std::move(profile), cubit_,
                                            [this](const PrinterProfile& built) { cubit_.save(built); });
    editor_ = editor;
    editor->open();
}

void PrintersTab::askDelete(const QString& id) {
    const auto& profiles = cubit_.state().profiles;
    const auto it =
        std::find_if(profiles.begin(), profiles.end(), [&](const PrinterProfile& p) { return p.id == id; });
    if (it == profiles.end()) return;
    ui::confirm(this, kv::tr("delete_profile"), QStringLiteral("Remove \"%1\"?").arg(it->label),
                kv::tr("delete"), kv::tr("cancel"), true, [this, id](bool yes) {
                    if (yes) cubit_.remove(id);
                });
}

QList<QWidget*> PrintersTab::profileRows() const {
    QList<QWidget*> rows;
    for (int i = 0; i < profiles_->count(); ++i) {
        if (QWidget* w = profiles_->itemAt(i)->widget()) rows << w;
    }
    return rows;
}

QString PrintersTab::profilesMessage() const {
    return profilesArea_->mode() == ui::LoadArea::Mode::empty ? profilesArea_->placeholder()->text()
                                                              : QString();
}

void PrintersTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        texts_.apply();
        render(cubit_.state());
    }
    QWidget::changeEvent(event);
}

}  // namespace kv
