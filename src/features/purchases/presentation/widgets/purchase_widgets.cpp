/*
 * Builds the header band of the purchase order dialogs and turns stored purchasing codes into the
 * words and tones shown for them. The lookups compare codes exactly and translate at the moment of
 * the call; a code they don't know comes back untranslated, so a new one still shows something.
 * Nothing is kept between calls except constant tables.
 */
#include "features/purchases/presentation/widgets/purchase_widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/action_buttons.h"
#include "core/ui/button.h"
#include "core/ui/labels.h"

namespace kv::purchasing {

void fillHeader(QWidget* band, QLayout* titleLine, const QString& under, std::function<void()> close) {
    // Precondition: the band already has a QHBoxLayout. The static_cast doesn't check it.
    auto* row = static_cast<QHBoxLayout*>(band->layout());
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    const QColor white = ui::color(ui::roles::surface);
    auto* tile = new ui::IconTile(44, 10, band);
    tile->set("local_shipping", 24, white, QColor::fromRgba(ui::roles::rail::dimmed));
    row->addWidget(tile);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addLayout(titleLine);
    auto* second = ui::textLabel(under, 14, QFont::Normal, white, band);
    second->setObjectName(QStringLiteral("headerSubtitle"));
    titles->addWidget(second);
    // The stretch of 1 gives the titles the spare width, which pushes the close icon to the end of
    // the row.
    row->addLayout(titles, 1);
    auto* shut = ui::actionIcon("close", kv::tr("close"), white, band);
    shut->setObjectName(QStringLiteral("headerClose"));
    // With the band as context object, the connection ends when the band is destroyed, so `close`
    // can't run after that.
    QObject::connect(shut, &QAbstractButton::clicked, band, std::move(close));
    row->addWidget(shut, 0, Qt::AlignTop);
}

QString amountInText(const QString& amount, Qt::LayoutDirection direction) {
    if (direction != Qt::RightToLeft) return amount;
    // Both marks are needed: without the closing U+2069 the isolate would run on over the text
    // that follows. The result is two characters longer than `amount`, so it is for display, not
    // for parsing.
    return QChar(0x2066) + amount + QChar(0x2069);  // a left-to-right isolate around it
}

const std::vector<QString>& paymentMethods() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<QString> methods{QStringLiteral("cash"), QStringLiteral("bank_transfer"),
                                              QStringLiteral("cheque"), QStringLiteral("credit")};
    return methods;
}

QString methodLabel(const QString& code) {
    if (code == QLatin1String("cash")) return kv::tr("cash");
    if (code == QLatin1String("bank_transfer")) return kv::tr("bank_transfer");
    // The last two keys carry a "po_" prefix, so a key can't be derived from its code.
    if (code == QLatin1String("cheque")) return kv::tr("po_cheque");
    if (code == QLatin1String("credit")) return kv::tr("po_credit");
    return code;
}

// Holds keys, not translated text: unitTypeName translates at each call, "box" going through
// "unit_box".
const std::pair<const char*, const char*> kUnitTypes[5] = {{"single", KV_TR_NOOP("unit_single")},
                                                           {"box", KV_TR_NOOP("unit_box")},
                                                           {"pack", KV_TR_NOOP("unit_pack")},
                                                           {"carton", KV_TR_NOOP("unit_carton")},
                                                           {"dozen", KV_TR_NOOP("unit_dozen")}};

QString unitTypeName(const QString& unitType) {
    for (const auto& [word, key] : kUnitTypes) {
        if (unitType == QLatin1String(word)) return kv::tr(key);
    }
    return unitType;
}

Word statusWord(const QString& status) {
    namespace t = ui::roles::tones;
    if (status == QLatin1String("draft")) return {kv::tr("status_draft"), t::neutral};
    if (status == QLatin1String("pending")) return {kv::tr("pending"), t::warning};
    if (status == QLatin1String("approved")) return {kv::tr("status_approved"), t::info};
    if (status == QLatin1String("received")) return {kv::tr("status_received"), t::success};
    if (status == QLatin1String("partial")) return {kv::tr("po_partial"), t::warning};
    if (status == QLatin1String("cancelled")) return {kv::tr("status_cancelled"), t::danger};
    return {status, t::neutral};
}

Word paymentWord(const QString& paymentStatus) {
    namespace t = ui::roles::tones;
    if (paymentStatus == QLatin1String("unpaid")) return {kv::tr("unpaid"), t::danger};
    if (paymentStatus == QLatin1String("partial")) return {kv::tr("po_partial"), t::warning};
    if (paymentStatus == QLatin1String("paid")) return {kv::tr("paid"), t::success};
    if (paymentStatus == QLatin1String("overdue")) return {kv::tr("overdue"), t::danger};
    return {paymentStatus, t::neutral};
}

}  // namespace kv::purchasing
