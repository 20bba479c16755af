#include "features/settings/presentation/scale_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/ui/dialog.h"
#include "core/ui/painting.h"
#include "core/ui/spinner.h"
#include "features/settings/presentation/plu_list_dialog.h"
#include "features/settings/presentation/scale_profile_editor.h"

namespace kv {
namespace {

using namespace settings_ui;
using ui::color;
namespace roles = ui::roles;

QColor modeColour(ScaleConnectionMode mode) {
    switch (mode) {
        case ScaleConnectionMode::networkTcp:
            return color(roles::highlight);
        case ScaleConnectionMode::serialCom:
            return color(roles::violet);
        case ScaleConnectionMode::embeddedBarcode:
            return color(roles::teal);
    }
    return color(roles::teal);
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

ui::StatusBadge* tint(const QString& text, const QColor& colour, QWidget* parent) {
    return new ui::StatusBadge(text, colour, ui::withOpacity(colour, 0.1), parent);
}

}  // namespace

ScaleTab::ScaleTab(ScaleSettingsCubit& cubit, QWidget* parent) : QWidget(parent), cubit_(cubit) {
    QVBoxLayout* column = tabColumn(this);
    QWidget* content = column->parentWidget();
    column->addWidget(infoBanner(
        "scale",
        QStringLiteral(
            "Create one scale profile per physical scale. Multiple LAN scales can coexist \u2014 each "
            "profile is matched by its barcode prefix. EAN-13 barcodes can embed either Weight (used as "
            "qty) or Price."),
        color(roles::tones::success.onContainer), color(roles::successPale),
        color(roles::tones::success.border), content));

    auto* profilesCard = sectionCard("scale", color(roles::successStrong), content);
    texts_.add([profilesCard] { profilesCard->setTitle(kv::tr("settings_scale_profiles")); });
    auto* add = headerTextButton("add", color(roles::successStrong), profilesCard);
    add->setObjectName(QStringLiteral("addScale"));
    texts_.add([add] { add->setText(kv::tr("label_add_scale")); });
    connect(add, &QAbstractButton::clicked, this, [this] { showEditor(std::nullopt); });
    add_ = add;
    profilesCard->setTrailing(add);
    profiles_ = new QVBoxLayout;
    profiles_->setSpacing(8);
    profilesCard->body()->addLayout(profiles_);
    column->addWidget(profilesCard);

    auto* discover = sectionCard("lan", color(roles::highlight), content);
    texts_.add([discover] { discover->setTitle(kv::tr("settings_discover_scales")); });
    auto* trailing = new QWidget(discover);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    scanning_ = new ui::Spinner(20, color(roles::highlight), 2.5, trailing);
    trailingRow->addWidget(scanning_);
    auto* scan = headerTextButton("search", color(roles::highlight), trailing);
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

    auto* sync = sectionCard("sync", color(roles::violet), content);
    texts_.add([sync] { sync->setTitle(kv::tr("settings_plu_sync")); });
    auto* explain =
        ui::textLabel(QStringLiteral("Pushes all weighed products (with PLU number, name and price) to each "
                                     "configured network scale. Only TCP scales support PLU sync."),
                      12, QFont::Normal, color(roles::onSurfaceMuted), sync);
    explain->setWordWrap(true);
    sync->body()->addWidget(explain);
    plu_ = new QVBoxLayout;
    plu_->setSpacing(8);
    sync->body()->addLayout(plu_);
    column->addWidget(sync);
    column->addStretch(1);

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
    ui::clearLayout(profiles_);
    if (s.status == LoadStatus::loading) {
        profiles_->addWidget(new ui::Spinner(28, color(roles::successStrong), 3, owner), 0, Qt::AlignHCenter);
    } else if (s.status == LoadStatus::failed) {
        auto* error = new ui::EmptyPlaceholder(
            "error_outline",
            QStringLiteral(
                "The scale profiles could not be read (%1). Changes are off, so they are not overwritten.")
                .arg(s.loadError),
            owner);
        error->setObjectName(QStringLiteral("message"));
        profiles_->addWidget(error);
    } else if (s.profiles.empty()) {
        auto* empty = new ui::EmptyPlaceholder(
            "scale", QStringLiteral("No scale profiles \u2014 tap Add Scale"), owner);
        empty->setObjectName(QStringLiteral("message"));
        profiles_->addWidget(empty);
    } else {
        for (const ScaleProfile& p : s.profiles) profiles_->addWidget(profileRow(p, s.canEdit()));
    }

    scanning_->setVisible(s.scanning);
    scan_->setVisible(!s.scanning);
    ui::clearLayout(found_);
    QWidget* discover = scan_->parentWidget()->parentWidget();
    auto message = [&](std::string_view icon, const QString& text) {
        auto* m = new ui::EmptyPlaceholder(icon, text, discover);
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

    ui::clearLayout(plu_);
    const std::vector<ScaleProfile> targets = s.pluProfiles();
    QWidget* sync = plu_->parentWidget();
    if (targets.empty()) {
        auto* none = new ui::EmptyPlaceholder(
            "sync_disabled",
            QStringLiteral("No configured TCP scales \u2014 add a Network TCP scale profile above"), sync);
        none->setObjectName(QStringLiteral("message"));
        plu_->addWidget(none);
    }
    for (const ScaleProfile& p : targets) plu_->addWidget(pluRow(p, s));
}

QWidget* ScaleTab::profileRow(const ScaleProfile& p, bool canEdit) {
    const bool configured = p.isConfigured();
    const bool embedded = p.connectionMode == ScaleConnectionMode::embeddedBarcode;
    auto* row = new ProfileRow(QStringLiteral("scaleRow"), p.label, configured);
    const QColor modeInk = modeColour(p.connectionMode);
    QStringList chipTexts{
        embedded ? QStringLiteral("Prefix: ") + p.barcodeConfig.prefix : p.connectionLabel(),
        p.barcodeConfig.valueType == ScaleValueType::price ? QStringLiteral("Price")
                                                           : QStringLiteral("Weight")};
    if (embedded) chipTexts << QStringLiteral("EAN-%1").arg(p.barcodeConfig.length);
    row->addTint(chipTexts[0], modeInk);
    row->addTint(chipTexts[1], color(roles::tones::offline.onContainer));
    if (embedded) row->addTint(chipTexts[2], color(roles::onSurfaceMuted));
    if (!configured) {
        chipTexts << QStringLiteral("Not configured");
        row->addNotConfigured();
    }
    row->setProperty("rowText", (QStringList{p.label} + chipTexts).join(QStringLiteral(" | ")));
    row->addTrailing(ui::iconLabel(modeIcon(p.connectionMode), 20, modeInk, nullptr));
    if (p.connectionMode == ScaleConnectionMode::networkTcp) {
        auto* read = row->addAction("readWeight", "monitor_weight", QStringLiteral("Read weight now"),
                                    color(roles::teal));
        read->setEnabled(configured);
        connect(read, &QAbstractButton::clicked, this, [this, p] { cubit_.testRead(p); });
    }
    row->addEditDelete(
        canEdit, [this, p] { showEditor(p); }, [this, id = p.id] { askDelete(id); });
    return row;
}

QWidget* ScaleTab::foundRow(const ScaleProfile& found, const ScaleTabState& s) {
    auto* row = new RowFrame(QStringLiteral("foundRow"));
    const bool added = s.isAdded(found);
    const bool asking = s.identifying.contains(found.id);
    const QColor ink = added ? color(roles::onSurfaceFaint) : color(roles::successStrong);
    row->setProperty("rowText", QStringList{found.label, endpointText(found), protocolLabel(found.protocol),
                                            added ? QStringLiteral("Added") : QString()}
                                    .join(QStringLiteral(" | ")));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 8, 10, 8);
    layout->setSpacing(10);
    layout->addWidget(ui::iconLabel("scale", 20, ink, row));
    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    info->addWidget(ui::textLabel(found.label, 13, QFont::Bold,
                                  added ? color(roles::onSurfaceMuted) : color(roles::onSurface), row));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(
        tint(endpointText(found), added ? color(roles::onSurfaceMuted) : color(roles::highlight), row));
    chips->addWidget(tint(protocolLabel(found.protocol),
                          added ? color(roles::onSurfaceMuted) : color(roles::violet), row));
    chips->addStretch(1);
    info->addLayout(chips);
    layout->addLayout(info, 1);
    // The scale is sent nothing until the user asks for its name.
    if (asking) {
        layout->addWidget(new ui::Spinner(18, color(roles::highlight), 2.5, row));
    } else {
        auto* identify = ui::actionIcon("help_outline", QStringLiteral("Ask the scale its name and protocol"),
                                        color(roles::highlight), row, /*tinted=*/true);
        identify->setObjectName(QStringLiteral("identify"));
        connect(identify, &QAbstractButton::clicked, this, [this, found] { cubit_.identify(found); });
        layout->addWidget(identify);
    }
    if (added) {
        layout->addWidget(
            ui::textLabel(kv::tr("label_added"), 12, QFont::DemiBold, color(roles::onSurfaceMuted), row));
    } else {
        auto* add = ui::toneButton(color(roles::successStrong), "add", kv::tr("label_add"), false, row);
        add->setObjectName(QStringLiteral("add"));
        add->setControlHeight(32);
        add->setEnabled(s.canEdit());
        connect(add, &QAbstractButton::clicked, this, [this, found] { showEditor(found); });
        layout->addWidget(add);
    }
    return row;
}

QWidget* ScaleTab::pluRow(const ScaleProfile& p, const ScaleTabState& s) {
    auto* row = new RowFrame(QStringLiteral("pluRow"));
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
    top->addWidget(ui::iconLabel("scale", 20, color(roles::violet), row));
    top->addWidget(ui::textLabel(p.label, 14, QFont::Bold, color(roles::onSurface), row));
    top->addWidget(tint(endpointText(p), color(roles::highlight), row));
    top->addWidget(tint(protocolLabel(p.protocol), color(roles::violet), row));
    if (result != s.pushResults.end()) {
        const QColor c = pluResultIsWarning(result->second) ? color(roles::tones::offline.onContainer)
                                                            : color(roles::successStrong);
        auto* chip = tint(pluResultChipText(result->second), c, row);
        chip->setObjectName(QStringLiteral("resultChip"));
        top->addWidget(chip);
    }
    top->addStretch(1);
    if (pushing || reading) top->addWidget(new ui::Spinner(18, color(roles::violet), 2.5, row));
    column->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* push = ui::toneButton(color(roles::violet), "upload",
                                pushing ? kv::tr("label_pushing") : kv::tr("label_push_to_scale"), true, row);
    push->setObjectName(QStringLiteral("push"));
    push->setEnabled(!pushing && !reading);
    connect(push, &QAbstractButton::clicked, this, [this, p] { cubit_.push(p); });
    auto* read =
        ui::toneButton(color(roles::highlight), "download",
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
    for (const ScaleProfile& p : cubit_.state().profiles) {
        if (p.id == id)
            return confirmRemove(this, KV_TR_NOOP("delete_scale_profile"), p.label,
                                 [this, id] { cubit_.remove(id); });
    }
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
        if (auto* m = qobject_cast<ui::EmptyPlaceholder*>(layout->itemAt(i)->widget())) return m->text();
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
