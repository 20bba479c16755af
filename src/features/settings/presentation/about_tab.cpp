/*
 * Builds a fixed, vertically centred column of logo, product name, version and maker badge. The
 * translated texts are not set directly: each is a closure registered with texts_, which then
 * follows this widget.
 */
#include "features/settings/presentation/about_tab.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/badge.h"
#include "core/ui/kv_logo.h"
#include "features/settings/presentation/settings_pieces.h"

namespace kv {

using namespace settings_ui;

AboutTab::AboutTab(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    // This stretch and the equal one at the end share the spare height, which keeps the content in
    // the middle.
    column->addStretch(1);
    column->addWidget(new KvLogo(72, color(roles::navigation), this), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto* name =
        ui::textLabel(QStringLiteral("KORTIVA POS"), 28, QFont::Black, color(roles::navigation), this);
    // font() gives the label's font by const reference, so the spacing is changed on a copy and
    // set back.
    QFont nameFont = name->font();
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    auto* version = ui::textLabel({}, 14, QFont::Normal, color(roles::onSurfaceMuted), this);
    version->setAlignment(Qt::AlignCenter);
    //% "Version %1"
    texts_.add([version] { version->setText(kv::tr("about_version").arg(QStringLiteral("1.0.0"))); });
    column->addWidget(version);
    column->addSpacing(6);
    ui::Badge::Style style;
    style.color = color(roles::highlight);
    style.groundOpacity = 0.1;
    style.borderOpacity = 0.35;
    style.textOpacity = 1;
    style.pixelSize = 13;
    style.capitals = false;
    style.letterSpacing = 0;
    style.radius = 10;
    style.paddingX = 14;
    style.paddingY = 6;
    auto* maker = new ui::Badge({}, style, this);
    //% "Powered by Kortiva Labs"
    texts_.add([maker] { maker->setText(kv::tr("about_powered_by")); });
    column->addWidget(maker, 0, Qt::AlignHCenter);
    column->addStretch(1);
    texts_.follow(this, {});
}

}  // namespace kv
