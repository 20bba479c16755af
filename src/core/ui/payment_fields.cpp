/*
 * Builds the parts that payment dialogs share out of the toolkit's labels, fields, drop-downs and
 * buttons. The functions keep no state: they create widgets, hand them to the dialog or column
 * they were given, and return the pointers a caller needs to read or adjust them later. Nothing
 * here reads or checks what is typed.
 */
#include "core/ui/payment_fields.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/action_buttons.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/drop_down.h"
#include "core/ui/labels.h"
#include "core/ui/text_field.h"

namespace kv::ui {

Button* addCancelAndAction(Dialog* dialog, const QColor& tone, std::string_view icon, const QString& text,
                           std::function<void()> act) {
    auto* cancel = toneButton(color(roles::tones::neutral.ink), {}, kv::tr("cancel"), true, dialog);
    QObject::connect(cancel, &QAbstractButton::clicked, dialog, [dialog] { dialog->reject(); });
    dialog->addAction(cancel);
    Button* action = toneButton(tone, icon, text, false, dialog);
    // Nothing here closes the dialog after `act`, so `act` has to do that itself when it succeeds.
    // It must not be empty, since a click calls it unchecked.
    QObject::connect(action, &QAbstractButton::clicked, dialog, std::move(act));
    dialog->addAction(action);
    return action;
}

QWidget* fieldCaption(const QString& text, QWidget* parent) {
    return textLabel(text, 13, QFont::DemiBold, color(roles::onSurfaceBody), parent);
}

PaymentFields addPaymentFields(QVBoxLayout* column, QWidget* parent, const QString& currency,
                               const std::vector<std::pair<QString, QString>>& methods) {
    PaymentFields fields;
    column->addWidget(fieldCaption(kv::tr("field_amount"), parent));
    auto* amountRow = new QHBoxLayout;
    fields.amount = new TextField(parent);
    fields.amount->setObjectName(QStringLiteral("paymentAmount"));
    fields.amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The stretch of 1 gives the field all the width that the currency label leaves.
    amountRow->addWidget(fields.amount, 1);
    if (!currency.isEmpty())
        amountRow->addWidget(textLabel(currency, 13, QFont::DemiBold, color(roles::onSurfaceMuted), parent));
    column->addLayout(amountRow);

    column->addWidget(fieldCaption(kv::tr("field_payment_method"), parent));
    fields.method = new DropDown(parent);
    fields.method->setObjectName(QStringLiteral("paymentMethod"));
    for (const auto& [code, label] : methods) fields.method->addOption(code, label);
    // Chosen after the loop, once the options exist; the code is fixed, so this counts on
    // `methods` holding "cash".
    fields.method->setValue(QStringLiteral("cash"));
    column->addWidget(fields.method);
    return fields;
}

}  // namespace kv::ui
