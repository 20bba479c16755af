#include "features/settings/presentation/scale_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/dialog.h"
#include "core/ui/painting.h"
#include "core/ui/spinner.h"
#include "features/settings/presentation/plu_list_dialog.h"
#include "features/settings/presentation/scale_profile_editor.h"

namespace kv {
namespace {

using namespace settings_ui;

QColor modeColour(ScaleConnectionMode mode) {
    switch (mode) {
        case ScaleConnectionMode::networkTcp:
            return QColor(color::blue);
        case ScaleConnectionMode::serialCom:
            return QColor(color::purple);
        case ScaleConnectionMode::embeddedBarcode:
            return QColor(color::teal);
    }
    return QColor(color::teal);
}

const char* modeIcon(ScaleConnectionMode mode) {
    switch (mode) {
        case ScaleConnectionMode::networkTcp:
            return "lan";
        case ScaleConnectionMode::serialCom:
            return "usb";
        case ScaleConnectionMode::embeddedBarcode:
            return "qr_code";
    }
    return "qr_code";
}

QString endpointText(const ScaleProfile& p) {
    return p.address.value_or(QString()) + QStringLiteral(":") +
           QString::number(p.port.value_or(ScaleProfile::kDefaultPort));
}

ui::Badge* tint(const QString& text, QColor colour, QWidget* parent) {
    return miniChip(text, ui::withOpacity(colour, 0.1), colour, parent);
}

QWidget* rowFrame(const QString& name, QWidget* parent = nullptr) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(
        QStringLiteral("#%1 { background: #F8FAFC; border: 1px solid #E2E8F0; border-radius: 12px; }")
            .arg(name));
    return row;
}

}  // namespace

ScaleTab::ScaleTab(ScaleSettingsCubit& cubit, QWidget* parent) : QWidget(parent), cubit_(cubit) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(infoBanner(
        "scale",
        QStringLiteral(
            "Create one scale profile per physical scale. Multiple LAN scales can coexist \u2014 each "
            "profile is matched by its barcode prefix. EAN-13 barcodes can embed either Weight (used as "
            "qty) or Price."),
        QColor(0xFF15803D), QColor(0xFFF0FDF4), QColor(0xFFBBF7D0), content));

    auto* profilesCard = new SectionCard("scale", QColor(color::green), content);
    texts_.add([profilesCard] { profilesCard->setTitle(kv::tr("settings_scale_profiles")); });
    auto* add = headerTextButton("add", QColor(color::green), profilesCard);
    add->setObjectName(QStringLiteral("addScale"));
    texts_.add([add] { add->setText(kv::tr("label_add_scale")); });
    connect(add, &QAbstractButton::clicked, this, [this] { showEditor(std::nullopt); });
    add_ = add;
    profilesCard->setTrailing(add);
    profiles_ = new QVBoxLayout;
    profiles_->setSpacing(8);
    profilesCard->body()->addLayout(profiles_);
    column->addWidget(profilesCard);

    auto* discover = new SectionCard("lan", QColor(color::blue), content);
    texts_.add([discover] { discover->setTitle(kv::tr("settings_discover_scales")); });
    auto* trailing = new QWidget(discover);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    scanning_ = new ui::Spinner(20, QColor(color::blue), 2.5, trailing);
    trailingRow->addWidget(scanning_);
    auto* scan = headerTextButton("search", QColor(color::blue), trailing);
    scan->setObjectName(QStringLiteral("scanLan"));
    texts_.add([scan] { scan->setText(kv::tr("label_scan_lan")); });
    connect(scan, &QAbstractButton::clicked, this, [this] { cubit_.scan(); });
    scan_ = scan;
    trailingRow->addWidget(scan);
    discover->setTrailing(trailing);
    found_ = new QVBoxLayout;
    found_->setSpacing(8);
    discover->body()->addLayout(found_);
    column->addWidget(discover);

    auto* sync = new SectionCard("sync", QColor(color::purple), content);
    texts_.add([sync] { sync->setTitle(kv::tr("settings_plu_sync")); });
    auto* explain =
        label(QStringLiteral("Pushes all weighed products (with PLU number, name and price) to each "
                             "configured network scale. Only TCP scales support PLU sync."),
              12, QFont::Normal, QColor(color::grey), sync);
    explain->setWordWrap(true);
    sync->body()->addWidget(explain);
    plu_ = new QVBoxLayout;
    plu_->setSpacing(8);
    sync->body()->addLayout(plu_);
    column->addWidget(sync);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollingColumn(content, this));

    subscription_ = cubit_.listen([this](const ScaleTabState& s) { render(s); });
    pluTables_ = cubit_.onPluTable([this](const PluTable& table) {
        auto* viewer = new PluListDialog(this, table.profile, table.entries);
        pluList_ = viewer;
        viewer->open();
    });
    render(cubit_.state());
}

void ScaleTab::render(const ScaleTabState& s) {
    QWidget* owner = add_->parentWidget();
    add_->setEnabled(s.canEdit());
    clearLayout(profiles_);
    if (s.status == LoadStatus::loading) {
        profiles_->addWidget(new ui::Spinner(28, QColor(color::green), 3, owner), 0, Qt::AlignHCenter);
    } else if (s.status == LoadStatus::failed) {
        auto* error = new SmallEmptyState(
            "error_outline",
            QStringLiteral(
                "The scale profiles could not be read (%1). Changes are off, so they are not overwritten.")
                .arg(s.loadError),
            owner);
        error->setObjectName(QStringLiteral("message"));
        profiles_->addWidget(error);
    } else if (s.profiles.empty()) {
        auto* empty =
            new SmallEmptyState("scale", QStringLiteral("No scale profiles \u2014 tap Add Scale"), owner);
        empty->setObjectName(QStringLiteral("message"));
        profiles_->addWidget(empty);
    } else {
        for (const ScaleProfile& p : s.profiles) profiles_->addWidget(profileRow(p, s.canEdit()));
    }

    scanning_->setVisible(s.scanning);
    scan_->setVisible(!s.scanning);
    clearLayout(found_);
    QWidget* discover = scan_->parentWidget()->parentWidget();
    auto message = [&](std::string_view icon, const QString& text) {
        auto* m = new SmallEmptyState(icon, text, discover);
        m->setObjectName(QStringLiteral("message"));
        found_->addWidget(m);
    };
    if (!s.scanStarted) {
        message("portable_wifi_off",
                QStringLiteral(
                    "Press Scan LAN to detect network scales\nProbes ports 8000, 4001, 23 \u2014 typical "
                    "CAS / Mettler / A&D"));
    } else if (s.found.empty()) {
        message("search", s.scanning ? QStringLiteral("Scanning subnet\u2026")
                                     : QStringLiteral("No network scales found on this subnet"));
    } else {
        for (const ScaleProfile& found : s.found) found_->addWidget(foundRow(found, s));
    }

    clearLayout(plu_);
    const std::vector<ScaleProfile> targets = s.pluProfiles();
    QWidget* sync = plu_->parentWidget();
    if (targets.empty()) {
        auto* none = new SmallEmptyState(
            "sync_disabled",
            QStringLiteral("No configured TCP scales \u2014 add a Network TCP scale profile above"), sync);
        none->setObjectName(QStringLiteral("message"));
        plu_->addWidget(none);
    }
    for (const ScaleProfile& p : targets) plu_->addWidget(pluRow(p, s));
}

QWidget* ScaleTab::profileRow(const ScaleProfile& p, bool canEdit) {
    auto* row = rowFrame(QStringLiteral("scaleRow"));
    const bool configured = p.isConfigured();
    const bool embedded = p.connectionMode == ScaleConnectionMode::embeddedBarcode;
    const bool network = p.connectionMode == ScaleConnectionMode::networkTcp;
    const QColor modeInk = modeColour(p.connectionMode);
    QStringList chipTexts{
        embedded ? QStringLiteral("Prefix: ") + p.barcodeConfig.prefix : p.connectionLabel(),
        p.barcodeConfig.valueType == ScaleValueType::price ? QStringLiteral("Price")
                                                           : QStringLiteral("Weight")};
    if (embedded) chipTexts << QStringLiteral("EAN-%1").arg(p.barcodeConfig.length);
    if (!configured) chipTexts << QStringLiteral("Not configured");
    row->setProperty("rowText", (QStringList{p.label} + chipTexts).join(QStringLiteral(" | ")));

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 10, 10, 10);
    layout->setSpacing(12);
    layout->addWidget(statusDot(QColor(configured ? color::green : color::red), row));
    auto* info = new QVBoxLayout;
    info->setSpacing(6);
    info->addWidget(label(p.label, 14, QFont::Bold, QColor(color::ink), row));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(tint(chipTexts[0], modeInk, row));
    chips->addWidget(tint(chipTexts[1], QColor(color::orange), row));
    if (embedded) chips->addWidget(tint(chipTexts[2], QColor(color::grey), row));
    if (!configured)
        chips->addWidget(
            miniChip(QStringLiteral("Not configured"), QColor(color::paleRed), QColor(color::red), row));
    chips->addStretch(1);
    info->addLayout(chips);
    layout->addLayout(info, 1);
    layout->addWidget(iconLabel(modeIcon(p.connectionMode), 20, modeInk, row));
    if (network) {
        auto* read =
            miniIconButton("monitor_weight", QStringLiteral("Read weight now"), QColor(color::teal), row);
        read->setObjectName(QStringLiteral("readWeight"));
        read->setEnabled(configured);
        connect(read, &QAbstractButton::clicked, this, [this, p] { cubit_.testRead(p); });
        layout->addWidget(read);
    }
    auto* edit = miniIconButton("edit", QStringLiteral("Edit"), QColor(color::blue), row);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setEnabled(canEdit);
    connect(edit, &QAbstractButton::clicked, this, [this, p] { showEditor(p); });
    layout->addWidget(edit);
    auto* remove = miniIconButton("delete_outline", QStringLiteral("Delete"), QColor(color::red), row);
    remove->setObjectName(QStringLiteral("delete"));
    remove->setEnabled(canEdit);
    const QString id = p.id;
    connect(remove, &QAbstractButton::clicked, this, [this, id] { askDelete(id); });
    layout->addWidget(remove);
    return row;
}

QWidget* ScaleTab::foundRow(const ScaleProfile& found, const ScaleTabState& s) {
    auto* row = rowFrame(QStringLiteral("foundRow"));
    const bool added = s.isAdded(found);
    const bool asking = s.identifying.contains(found.id);
    const QColor ink = added ? QColor(color::faint) : QColor(color::green);
    row->setProperty("rowText", QStringList{found.label, endpointText(found), protocolLabel(found.protocol),
                                            added ? QStringLiteral("Added") : QString()}
                                    .join(QStringLiteral(" | ")));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 8, 10, 8);
    layout->setSpacing(10);
    layout->addWidget(iconLabel("scale", 20, ink, row));
    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    info->addWidget(
        label(found.label, 13, QFont::Bold, added ? QColor(color::grey) : QColor(color::ink), row));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(tint(endpointText(found), added ? QColor(color::grey) : QColor(color::blue), row));
    chips->addWidget(
        tint(protocolLabel(found.protocol), added ? QColor(color::grey) : QColor(color::purple), row));
    chips->addStretch(1);
    info->addLayout(chips);
    layout->addLayout(info, 1);
    // The scale is sent nothing until the user asks for its name.
    if (asking) {
        layout->addWidget(new ui::Spinner(18, QColor(color::blue), 2.5, row));
    } else {
        auto* identify = miniIconButton("help_outline", QStringLiteral("Ask the scale its name and protocol"),
                                        QColor(color::blue), row);
        identify->setObjectName(QStringLiteral("identify"));
        connect(identify, &QAbstractButton::clicked, this, [this, found] { cubit_.identify(found); });
        layout->addWidget(identify);
    }
    if (added) {
        layout->addWidget(label(kv::tr("label_added"), 12, QFont::DemiBold, QColor(color::grey), row));
    } else {
        auto* add = actionButton(QColor(color::green), "add", kv::tr("label_add"), false, row);
        add->setObjectName(QStringLiteral("add"));
        add->setControlHeight(32);
        add->setEnabled(s.canEdit());
        connect(add, &QAbstractButton::clicked, this, [this, found] { showEditor(found); });
        layout->addWidget(add);
    }
    return row;
}

QWidget* ScaleTab::pluRow(const ScaleProfile& p, const ScaleTabState& s) {
    auto* row = rowFrame(QStringLiteral("pluRow"));
    const bool pushing = s.pushing.contains(p.id);
    const bool reading = s.reading.contains(p.id);
    const auto result = s.pushResults.find(p.id);
    QStringList texts{p.label, endpointText(p), protocolLabel(p.protocol)};
    if (result != s.pushResults.end()) texts << pluResultChipText(result->second);
    row->setProperty("rowText", texts.join(QStringLiteral(" | ")));

    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(14, 10, 12, 12);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(iconLabel("scale", 20, QColor(color::purple), row));
    top->addWidget(label(p.label, 14, QFont::Bold, QColor(color::ink), row));
    top->addWidget(tint(endpointText(p), QColor(color::blue), row));
    top->addWidget(tint(protocolLabel(p.protocol), QColor(color::purple), row));
    if (result != s.pushResults.end()) {
        const QColor c = result->second.failed > 0 ? QColor(color::orange) : QColor(color::green);
        auto* chip = tint(pluResultChipText(result->second), c, row);
        chip->setObjectName(QStringLiteral("resultChip"));
        top->addWidget(chip);
    }
    top->addStretch(1);
    if (pushing || reading) top->addWidget(new ui::Spinner(18, QColor(color::purple), 2.5, row));
    column->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* push = actionButton(QColor(color::purple), "upload",
                              pushing ? kv::tr("label_pushing") : kv::tr("label_push_to_scale"), true, row);
    push->setObjectName(QStringLiteral("push"));
    push->setEnabled(!pushing && !reading);
    connect(push, &QAbstractButton::clicked, this, [this, p] { cubit_.push(p); });
    auto* read =
        actionButton(QColor(color::blue), "download",
                     reading ? kv::tr("label_reading") : kv::tr("label_import_from_scale"), false, row);
    read->setObjectName(QStringLiteral("import"));
    read->setEnabled(!pushing && !reading);
    connect(read, &QAbstractButton::clicked, this, [this, p] { cubit_.readBack(p); });
    buttons->addWidget(push, 1);
    buttons->addWidget(read, 1);
    column->addLayout(buttons);
    return row;
}

void ScaleTab::showEditor(std::optional<ScaleProfile> profile) {
    auto* editor = new ScaleProfileEditor(this, std::move(profile),
                                          [this](const ScaleProfile& built) { cubit_.save(built); });
    editor_ = editor;
    editor->open();
}

void ScaleTab::askDelete(const QString& id) {
    const auto& profiles = cubit_.state().profiles;
    const auto it =
        std::find_if(profiles.begin(), profiles.end(), [&](const ScaleProfile& p) { return p.id == id; });
    if (it == profiles.end()) return;
    ui::confirm(this, kv::tr("delete_scale_profile"), QStringLiteral("Remove \"%1\"?").arg(it->label),
                kv::tr("delete"), kv::tr("cancel"), true, [this, id](bool yes) {
                    if (yes) cubit_.remove(id);
                });
}

namespace {
QList<QWidget*> rowsIn(QVBoxLayout* layout, const QString& name) {
    QList<QWidget*> rows;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (w && w->objectName() == name) rows << w;
    }
    return rows;
}
QString messageIn(QVBoxLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
        if (auto* m = qobject_cast<SmallEmptyState*>(layout->itemAt(i)->widget())) return m->message();
    }
    return {};
}
}  // namespace

QList<QWidget*> ScaleTab::profileRows() const {
    return rowsIn(profiles_, QStringLiteral("scaleRow"));
}
QList<QWidget*> ScaleTab::foundRows() const {
    return rowsIn(found_, QStringLiteral("foundRow"));
}
QList<QWidget*> ScaleTab::pluRows() const {
    return rowsIn(plu_, QStringLiteral("pluRow"));
}
QString ScaleTab::profilesMessage() const {
    return messageIn(profiles_);
}
QString ScaleTab::discoveryMessage() const {
    return messageIn(found_);
}
QString ScaleTab::pluMessage() const {
    return messageIn(plu_);
}

void ScaleTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        texts_.apply();
        render(cubit_.state());
    }
    QWidget::changeEvent(event);
}

}  // namespace kv
