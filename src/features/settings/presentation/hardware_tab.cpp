/*
 * Fills one scrollable card with a locked toggle tile for each row of a constant table. The table
 * holds translation keys, not texts: texts_ turns them into words, and a language change runs that
 * step again while the switches keep their values.
 */
#include "features/settings/presentation/hardware_tab.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"

namespace kv {

using namespace settings_ui;

namespace {

struct Peripheral {
    const char* title;
    const char* subtitle;
    const char* icon;
    bool shown;
};

// The order here is the order of the tiles and of the index that tile() takes, so 0 is the barcode
// scanner and 3 the customer display.
constexpr Peripheral kPeripherals[] = {
    {KV_TR_NOOP("title_barcode_scanner"), KV_TR_NOOP("subtitle_barcode_scanner"), "qr_code_scanner", true},
    {KV_TR_NOOP("title_cash_drawer"), KV_TR_NOOP("subtitle_cash_drawer"), "money", true},
    {KV_TR_NOOP("title_scale_integration"), KV_TR_NOOP("subtitle_scale_integration"), "scale", false},
    {KV_TR_NOOP("title_customer_display"), KV_TR_NOOP("subtitle_customer_display"), "display_settings",
     false},
};

}  // namespace

HardwareTab::HardwareTab(QWidget* parent) : QWidget(parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    auto* devices = sectionCard("memory", color(roles::highlight), content);
    texts_.add([devices] { devices->setTitle(kv::tr("peripheral_devices")); });
    for (const Peripheral& peripheral : kPeripherals) {
        auto* tile = new ui::ToggleRow(peripheral.icon, {}, {}, peripheral.shown, color(roles::highlight),
                                       devices, /*tile=*/true);
        tile->toggle()->setLocked(true);
        // peripheral is captured by value because the lambda runs again at a language change, long
        // after the loop; the copy holds just pointers to the table's strings and a flag.
        texts_.add(
            [tile, peripheral] { tile->setTexts(kv::tr(peripheral.title), kv::tr(peripheral.subtitle)); });
        tiles_.push_back(tile);
        devices->body()->addWidget(tile);
    }
    column->addWidget(devices);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui::scrollColumn(content, this));
}

void HardwareTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}

}  // namespace kv
