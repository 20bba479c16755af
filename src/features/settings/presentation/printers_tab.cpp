#include "features/settings/presentation/printers_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/dialog.h"
#include "core/ui/spinner.h"
#include "features/settings/presentation/printer_profile_editor.h"

namespace kv {
namespace {

using namespace settings_ui;

QString modeRowText(PrinterConnectionMode mode) {
    switch (mode) {
        case PrinterConnectionMode::installed:
            return QStringLiteral("Installed Printer");
        case PrinterConnectionMode::networkDirect:
            return QStringLiteral("Network Direct (TCP/IP)");
        case PrinterConnectionMode::printServer:
            return QStringLiteral("Print Server");
        case PrinterConnectionMode::bluetooth:
            return QStringLiteral("Bluetooth");
    }
    return {};
}

QWidget* spinnerBox(int height, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedHeight(height);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new ui::Spinner(28, QColor(color::blue), 3, box), 0, Qt::AlignCenter);
    return box;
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
        QColor(0xFF1D4ED8), QColor(0xFFEFF6FF), QColor(0xFFBFDBFE), content));

    auto* profilesCard = new SectionCard("print", QColor(color::blue), content);
    texts_.add([profilesCard] { profilesCard->setTitle(kv::tr("settings_printer_profiles")); });
    auto* add = headerTextButton("add", QColor(color::blue), profilesCard);
    add->setObjectName(QStringLiteral("addProfile"));
    texts_.add([add] { add->setText(kv::tr("label_add_profile")); });
    connect(add, &QAbstractButton::clicked, this, [this] { showEditor(std::nullopt); });
    add_ = add;
    profilesCard->setTrailing(add);
    profiles_ = new QVBoxLayout;
    profiles_->setSpacing(8);
    profilesCard->body()->addLayout(profiles_);
    column->addWidget(profilesCard);

    auto* discover = new SectionCard("cell_tower", QColor(color::blue), content);
    texts_.add([discover] { discover->setTitle(kv::tr("settings_discover_printers")); });
    auto* scanRow = new QHBoxLayout;
    scanRow->setSpacing(10);
    auto* scanNetwork = actionButton(QColor(color::blue), "wifi", {}, false, discover);
    scanNetwork->setObjectName(QStringLiteral("scanNetwork"));
    texts_.add([scanNetwork] { scanNetwork->setText(kv::tr("label_scan_network")); });
    connect(scanNetwork, &QAbstractButton::clicked, this, [this] { cubit_.scanNetwork(); });
    scanNetwork_ = scanNetwork;
    auto* scanBluetooth = actionButton(QColor(color::purple), "bluetooth", {}, false, discover);
    scanBluetooth->setObjectName(QStringLiteral("scanBluetooth"));
    texts_.add([scanBluetooth] { scanBluetooth->setText(kv::tr("label_scan_bluetooth")); });
    connect(scanBluetooth, &QAbstractButton::clicked, this, [this] { cubit_.scanBluetooth(); });
    scanBluetooth_ = scanBluetooth;
    scanRow->addWidget(scanNetwork, 1);
    scanRow->addWidget(scanBluetooth, 1);
    discover->body()->addLayout(scanRow);
    auto* area = new QWidget(discover);
    area->setFixedHeight(140);
    discovery_ = new QVBoxLayout(area);
    discovery_->setContentsMargins(0, 0, 0, 0);
    discover->body()->addWidget(area);
    column->addWidget(discover);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollingColumn(content, this));

    subscription_ = cubit_.listen([this](const PrinterTabState& s) { render(s); });
    render(cubit_.state());
}

void PrintersTab::render(const PrinterTabState& s) {
    clearLayout(profiles_);
    QWidget* card = add_->parentWidget();
    add_->setEnabled(s.canEdit());
    switch (s.status) {
        case LoadStatus::loading:
            profiles_->addWidget(spinnerBox(60, card));
            break;
        case LoadStatus::failed: {
            auto* error = new SmallEmptyState(
                "error_outline",
                QStringLiteral(
                    "The printer profiles could not be read (%1). Changes are off, so they are not "
                    "overwritten.")
                    .arg(s.loadError),
                card);
            error->setObjectName(QStringLiteral("profilesMessage"));
            profiles_->addWidget(error);
            break;
        }
        case LoadStatus::ready:
            if (s.profiles.empty()) {
                auto* empty = new SmallEmptyState(
                    "print_disabled", QStringLiteral("No profiles yet \u2014 tap Add Profile"), card);
                empty->setObjectName(QStringLiteral("profilesMessage"));
                profiles_->addWidget(empty);
            }
            for (const PrinterProfile& profile : s.profiles)
                profiles_->addWidget(profileRow(profile, s.canEdit()));
            break;
    }

    clearLayout(discovery_);
    QWidget* area = discovery_->parentWidget();
    if (!s.scanStarted) {
        auto* idle = new SmallEmptyState("search", QStringLiteral("Press scan to discover devices"), area);
        idle->setObjectName(QStringLiteral("discoveryMessage"));
        discovery_->addWidget(idle);
    } else if (!s.found) {
        discovery_->addWidget(spinnerBox(140, area));
    } else if (s.found->empty()) {
        auto* none = new SmallEmptyState("devices", QStringLiteral("No devices found"), area);
        none->setObjectName(QStringLiteral("discoveryMessage"));
        discovery_->addWidget(none);
    } else {
        auto* list = new QWidget;
        auto* listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 0);
        listColumn->setSpacing(6);
        for (const HardwareDevice& device : *s.found) listColumn->addWidget(deviceRow(device));
        listColumn->addStretch(1);
        discovery_->addWidget(scrollingColumn(list, area));
    }
}

QWidget* PrintersTab::profileRow(const PrinterProfile& profile, bool canEdit) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("profileRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(
        QStringLiteral("#profileRow { background: #F8FAFC; border: 1px solid #E2E8F0; "
                       "border-radius: 12px; }"));
    const bool configured = profile.isConfigured();
    QStringList texts{profile.label, modeRowText(profile.connectionMode), formatChipText(profile.format)};
    if (!configured) texts << QStringLiteral("Not configured");
    row->setProperty("rowText", texts.join(QStringLiteral(" | ")));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 10, 10, 10);
    layout->setSpacing(12);
    layout->addWidget(statusDot(QColor(configured ? color::green : color::red), row));
    auto* info = new QVBoxLayout;
    info->setSpacing(6);
    info->addWidget(label(profile.label, 14, QFont::Bold, QColor(color::ink), row));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(
        miniChip(modeRowText(profile.connectionMode), QColor(0xFFDBEAFE), QColor(color::blue), row));
    const QColor formatColour = formatChipColor(profile.format);
    chips->addWidget(miniChip(formatChipText(profile.format), formatColour.lighter(185), formatColour, row));
    if (!configured)
        chips->addWidget(
            miniChip(QStringLiteral("Not configured"), QColor(color::paleRed), QColor(color::red), row));
    chips->addStretch(1);
    info->addLayout(chips);
    layout->addLayout(info, 1);
    auto* test = miniIconButton("play_arrow", QStringLiteral("Test print"), QColor(color::green), row);
    test->setObjectName(QStringLiteral("testPrint"));
    test->setEnabled(configured);
    connect(test, &QAbstractButton::clicked, this, [this, profile] { cubit_.testPrint(profile); });
    auto* edit = miniIconButton("edit", QStringLiteral("Edit"), QColor(color::blue), row);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setEnabled(canEdit);
    connect(edit, &QAbstractButton::clicked, this, [this, profile] { showEditor(profile); });
    auto* remove = miniIconButton("delete_outline", QStringLiteral("Delete"), QColor(color::red), row);
    remove->setObjectName(QStringLiteral("delete"));
    remove->setEnabled(canEdit);
    const QString id = profile.id;
    connect(remove, &QAbstractButton::clicked, this, [this, id] { askDelete(id); });
    layout->addWidget(test);
    layout->addWidget(edit);
    layout->addWidget(remove);
    return row;
}

QWidget* PrintersTab::deviceRow(const HardwareDevice& device) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("deviceRow"));
    row->setProperty(
        "rowText", device.name + QStringLiteral(" | ") + device.address.value_or(QStringLiteral("Unknown")));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(10);
    layout->addWidget(iconLabel(device.connectionType == ConnectionType::network ? "print" : "bluetooth", 20,
                                QColor(color::blue), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(label(device.name, 13, QFont::DemiBold, QColor(color::ink), row));
    texts->addWidget(label(device.address.value_or(QStringLiteral("Unknown")), 11, QFont::Normal,
                           QColor(color::grey), row));
    layout->addLayout(texts, 1);
    auto* connectButton = actionButton(QColor(color::blue), {}, kv::tr("connect_label"), false, row);
    connectButton->setObjectName(QStringLiteral("connect"));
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
        QWidget* w = profiles_->itemAt(i)->widget();
        if (w && w->objectName() == QLatin1String("profileRow")) rows << w;
    }
    return rows;
}

QList<QWidget*> PrintersTab::deviceRows() const {
    QList<QWidget*> rows;
    if (discovery_->count() == 0) return rows;
    if (auto* scroll = qobject_cast<QScrollArea*>(discovery_->itemAt(0)->widget())) {
        for (QWidget* w : scroll->widget()->findChildren<QWidget*>(QStringLiteral("deviceRow"),
                                                                   Qt::FindDirectChildrenOnly))
            rows << w;
    }
    return rows;
}

QString PrintersTab::profilesMessage() const {
    for (int i = 0; i < profiles_->count(); ++i) {
        if (auto* m = qobject_cast<SmallEmptyState*>(profiles_->itemAt(i)->widget())) return m->message();
    }
    return {};
}

QString PrintersTab::discoveryMessage() const {
    if (discovery_->count() == 0) return {};
    if (auto* m = qobject_cast<SmallEmptyState*>(discovery_->itemAt(0)->widget())) return m->message();
    return {};
}

void PrintersTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        texts_.apply();
        render(cubit_.state());
    }
    QWidget::changeEvent(event);
}

}  // namespace kv
