/*
 * Shows the scale settings: the saved profiles, a search for scales on the local network, and a
 * section that pushes product lists to network scales or reads them back. The constructor builds
 * the fixed parts once, and render() then refills the three lists from a ScaleTabState. Buttons
 * change nothing in the lists themselves; they call the cubit or open the editor, and progress and
 * results are drawn from the state. Product tables that were read arrive through a separate
 * callback, which opens a viewer.
 */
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

// The switch has no default, so a compiler can warn when a mode is added without a colour. The
// last return covers a value outside the enum.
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

// Built like modeColour(), with the same fallback to the barcode look. A network scale shows "lan"
// here, while its chip in the editor shows "wifi".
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

// Missing parts do not fail: without a port the default port is shown, and without an address the
// text starts with the colon, as in ":4001".
QString endpointText(const ScaleProfile& p) {
    return p.address.value_or(QString()) + QStringLiteral(":") +
           QString::number(p.port.value_or(ScaleProfile::kDefaultPort));
}

// One colour serves twice: at full strength for the text and at a tenth of its opacity behind it.
ui::StatusBadge* tint(const QString& text, const QColor& colour, QWidget* parent) {
    return new ui::StatusBadge(text, colour, ui::withOpacity(colour, 0.1), parent);
}

}  // namespace

// The banner is made before the base class exists, so it is given no parent and no text here.
// Texts are passed as keys, not as translated strings, so that translation can happen later.
ScaleTab::ScaleTab(ScaleSettingsCubit& cubit, QWidget* parent)
    : ProfilesTab(
          cubit, parent,
          {.banner = infoBanner("scale", {}, color(roles::tones::success.onContainer),
                                color(roles::successPale), color(roles::tones::success.border), nullptr),
           //% "Create one scale profile per physical scale. Multiple LAN scales can coexist — each profile is matched by its barcode prefix. EAN-13 barcodes can embed either Weight (used as qty) or Price."
           .bannerKey = KV_TR_NOOP("scales_banner"),
           .icon = "scale",
           .colour = color(roles::successStrong),
           .titleKey = KV_TR_NOOP("settings_scale_profiles"),
           .addKey = KV_TR_NOOP("label_add_scale"),
           .addName = QStringLiteral("addScale"),
           .deleteKey = KV_TR_NOOP("delete_scale_profile"),
           //% "The scale profiles could not be read (%1). Changes are off, so they are not overwritten."
           .failureKey = KV_TR_NOOP("scale_profiles_unreadable"),
           .emptyIcon = "scale",
           //% "No scale profiles — tap Add Scale"
           .emptyKey = KV_TR_NOOP("scale_profiles_empty")}) {
    const QColor blue = color(roles::highlight);
    found_ = new ui::RowList;
    auto* discover =
        listSection(column_, texts_, "lan", blue, KV_TR_NOOP("settings_discover_scales"), found_);
    // The spinner and the scan button share one holder because the section takes a single trailing
    // widget; render() shows one of them at a time.
    auto* trailing = new QWidget(discover);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    scanning_ = new ui::Spinner(20, blue, 2.5, trailing);
    trailingRow->addWidget(scanning_);
    scan_ = headerTextButton("search", blue, trailing, texts_, KV_TR_NOOP("label_scan_lan"),
                             QStringLiteral("scanLan"), [this] { cubit_.scan(); });
    trailingRow->addWidget(scan_);
    discover->setTrailing(trailing);

    plu_ = new ui::RowList;
    auto* sync =
        listSection(column_, texts_, "sync", color(roles::violet), KV_TR_NOOP("settings_plu_sync"), plu_);
    // The label starts empty because its text is set by a step registered with texts_, which can
    // be run again for another language.
    auto* explain = ui::textLabel({}, 12, QFont::Normal, color(roles::onSurfaceMuted), sync);
    explain->setWordWrap(true);
    //% "Pushes all weighed products (with PLU number, name and price) to each configured network scale. Only TCP scales support PLU sync."
    texts_.add([explain] { explain->setText(kv::tr("plu_sync_explained")); });
    // Index 0 puts the explanation above the list, which the section was given when it was made.
    sync->body()->insertWidget(0, explain);

    // A product table is not part of ScaleTabState, so render() never sees it. Each table gets its
    // own viewer, and pluList_ refers to the latest one.
    pluTables_ = cubit_.onPluTable([this](const PluTable& table) {
        auto* viewer = new PluListDialog(this, table.profile, table.entries);
        pluList_ = viewer;
        viewer->open();
    });
    // Stays last: render() uses the lists, the spinner and the scan button without checking for
    // null, so they must be built before any state is drawn.
    follow();
}

// An empty profile opens the editor for a new scale. Both arguments are moved on, so they must not
// be used here afterwards.
ScaleProfileEditor* ScaleTab::newEditor(std::optional<ScaleProfile> profile, ScaleProfileEditor::Done done) {
    return new ScaleProfileEditor(this, std::move(profile), std::move(done));
}

// Draws the whole tab from one state and keeps nothing from the state before. The row builders get
// the state too where a row depends on more than its profile, such as a push under way.
void ScaleTab::render(const ScaleTabState& s) {
    showProfiles(s, [this](const ScaleProfile& p, bool canEdit) { return profileRow(p, canEdit); });

    // Exactly one of the two is visible, so a second scan cannot be started from this button while
    // one runs.
    scanning_->setVisible(s.scanning);
    scan_->setVisible(!s.scanning);
    // An empty list has three meanings: no scan was started yet, a scan is still running, or it
    // ended without a find. The first is handled here; the other two differ only in the text
    // passed to setRowsOf(), and scales already found are listed even while the scan goes on.
    if (!s.scanStarted) {
        //% "Press Scan LAN to detect network scales"
        const QString scan = kv::tr("press_scan_scales");
        //% "Probes ports 8000, 4001, 23 — typical CAS / Mettler / A&D"
        const QString ports = kv::tr("scale_scan_ports");
        found_->showEmpty("portable_wifi_off", scan + QLatin1Char('\n') + ports);
    } else {
        //% "Scanning subnet…"
        const QString scanningText = kv::tr("scanning_subnet");
        //% "No network scales found on this subnet"
        const QString noneFoundText = kv::tr("network_scales_none_found");
        found_->setRowsOf(
            s.found, [&](const ScaleProfile& found) { return foundRow(found, s); }, "search",
            s.scanning ? scanningText : noneFoundText);
    }
    plu_->setRowsOf(
        s.pluProfiles(), [&](const ScaleProfile& p) { return pluRow(p, s); }, "sync_disabled",
        //% "No configured TCP scales — add a Network TCP scale profile above"
        kv::tr("tcp_scales_empty"));
}

// An embedded-barcode profile shows its prefix and code length, so a length of 13 reads "EAN-13";
// the other modes show their connection label instead. The weight-or-price tint appears for every
// mode.
QWidget* ScaleTab::profileRow(const ScaleProfile& p, bool canEdit) {
    const bool configured = p.isConfigured();
    const bool embedded = p.connectionMode == ScaleConnectionMode::embeddedBarcode;
    auto* row = new ProfileRow(QStringLiteral("scaleRow"), p.label, configured);
    const QColor modeInk = modeColour(p.connectionMode);
    //% "Prefix: %1"
    row->addTint(embedded ? kv::tr("scale_prefix_tint").arg(p.barcodeConfig.prefix) : p.connectionLabel(),
                 modeInk);
    row->addTint(
        p.barcodeConfig.valueType == ScaleValueType::price ? kv::tr("label_price") : kv::tr("label_weight"),
        color(roles::tones::offline.onContainer));
    if (embedded)
        row->addTint(QStringLiteral("EAN-%1").arg(p.barcodeConfig.length), color(roles::onSurfaceMuted));
    if (!configured) row->addNotConfigured();
    // Taken after the last tint is added, so that the property covers them all; a tint added below
    // this line would be missing from it.
    row->setProperty("rowText", row->text());
    row->addTrailing(ui::iconLabel(modeIcon(p.connectionMode), 20, modeInk, nullptr));
    if (p.connectionMode == ScaleConnectionMode::networkTcp) {
        //% "Read weight now"
        auto* read =
            row->addAction("readWeight", "monitor_weight", kv::tr("read_weight_now"), color(roles::teal));
        read->setEnabled(configured);
        // The handler keeps its own copy of the profile, since p is only a reference and may be
        // gone by the time of the click. The other row handlers copy for the same reason.
        connect(read, &QAbstractButton::clicked, this, [this, p] { cubit_.testRead(p); });
    }
    // Editing needs the full profile to fill the form, while deleting needs only the id.
    row->addEditDelete(
        canEdit, [this, p] { showEditor(p); }, [this, id = p.id] { askDelete(id); });
    return row;
}

// A scale that is already added stays in the list, but in muted colours and with a label in place
// of the add button. It can still be asked for its name.
QWidget* ScaleTab::foundRow(const ScaleProfile& found, const ScaleTabState& s) {
    const bool added = s.isAdded(found);
    const QColor muted = color(roles::onSurfaceMuted);
    auto* row = new ui::ItemRow(
        ui::iconLabel("scale", 20, added ? color(roles::onSurfaceFaint) : color(roles::successStrong),
                      nullptr),
        found.label,
        {.titleSize = 13,
         .titleColor = added ? muted : QColor(),
         .margins = {14, 8, 10, 8},
         .spacing = 10,
         .lineSpacing = 4});
    row->setObjectName(QStringLiteral("foundRow"));
    // The last part is empty for a scale not added yet, and join() keeps its separator, so the
    // text then ends in " | ".
    row->setProperty("rowText", QStringList{found.label, endpointText(found), protocolLabel(found.protocol),
                                            added ? kv::tr("label_added") : QString()}
                                    .join(QStringLiteral(" | ")));
    row->addTint(endpointText(found), added ? muted : color(roles::highlight));
    row->addTint(protocolLabel(found.protocol), added ? muted : color(roles::violet));
    // The scale is sent nothing until the user asks for its name.
    if (s.identifying.contains(found.id)) {
        // Takes the place of the identify button, so the same scale cannot be asked again from
        // this row until the answer is in.
        row->addTrailing(new ui::Spinner(18, color(roles::highlight), 2.5));
    } else {
        //% "Ask the scale its name and protocol"
        auto* identify = ui::actionIcon("help_outline", kv::tr("identify_scale_tooltip"),
                                        color(roles::highlight), row, /*tinted=*/true);
        identify->setObjectName(QStringLiteral("identify"));
        connect(identify, &QAbstractButton::clicked, this, [this, found] { cubit_.identify(found); });
        row->addTrailing(identify);
    }
    if (added) {
        row->addTrailing(ui::textLabel(kv::tr("label_added"), 12, QFont::DemiBold, muted, nullptr));
    } else {
        auto* add = ui::toneButton(color(roles::successStrong), "add", kv::tr("label_add"), false, row);
        add->setObjectName(QStringLiteral("add"));
        add->setControlHeight(32);
        // The button stays visible but disabled while the state does not allow edits. A click
        // opens the editor filled with the found scale, so the user can still adjust it before
        // saving.
        add->setEnabled(s.canEdit());
        connect(add, &QAbstractButton::clicked, this, [this, found] { showEditor(found); });
        row->addTrailing(add);
    }
    return row;
}

QWidget* ScaleTab::pluRow(const ScaleProfile& p, const ScaleTabState& s) {
    auto* row = new RowFrame(QStringLiteral("pluRow"));
    // Progress and results are looked up by profile id, so several scales can be busy at once and
    // each row shows only its own state.
    const bool pushing = s.pushing.contains(p.id);
    const bool reading = s.reading.contains(p.id);
    const auto result = s.pushResults.find(p.id);
    QStringList texts{p.label, endpointText(p), protocolLabel(p.protocol)};
    // No result part is added before a push has produced one; the chip below follows the same
    // condition, so text and chip agree.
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
    // The stretch takes the free width, which holds the badges together at the start and sends the
    // spinner, added after it, to the far end.
    top->addStretch(1);
    if (pushing || reading) top->addWidget(new ui::Spinner(18, color(roles::violet), 2.5, row));
    column->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* push = ui::toneButton(color(roles::violet), "upload",
                                pushing ? kv::tr("label_pushing") : kv::tr("label_push_to_scale"), true, row);
    push->setObjectName(QStringLiteral("push"));
    // Either job disables both buttons, so a push and a read cannot be started together for one
    // scale from here. Only the button of the running job changes its label.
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

}  // namespace kv
