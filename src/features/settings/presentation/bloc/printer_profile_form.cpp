/*
 * Converts between a stored printer profile and the editor's text fields, in both directions. A
 * table of member pointers picks the one field that holds the address for a mode, so reading and
 * building agree on it without a switch of their own. Trimming and fallbacks happen only when the
 * profile is built, so the form keeps the text as typed.
 */
#include "features/settings/presentation/bloc/printer_profile_form.h"

#include "core/i18n/app_translations.h"

namespace kv {
namespace {

// The field that holds the address of each mode, by the enumeration's value; none for an installed
// printer.
constexpr QString PrinterProfileForm::*kAddressFields[] = {
    nullptr, &PrinterProfileForm::ip, &PrinterProfileForm::serverPath, &PrinterProfileForm::btMac};

QString PrinterProfileForm::*addressField(PrinterConnectionMode mode) {
    return kAddressFields[static_cast<int>(mode)];
}

}  // namespace

PrinterProfileForm PrinterProfileForm::from(const std::optional<PrinterProfile>& profile) {
    PrinterProfileForm form;
    if (!profile) return form;
    form.name = profile->label;
    form.mode = profile->connectionMode;
    form.format = profile->format;
    if (form.mode == PrinterConnectionMode::installed) form.selectedPrinterId = profile->printerId;
    if (const auto field = addressField(form.mode)) form.*field = profile->address.value_or(QString());
    // Filled for modes without a port too, so a switch to networkDirect starts from the default.
    form.port = QString::number(profile->port.value_or(PrinterProfile::kDefaultRawPort));
    return form;
}

PrinterProfile PrinterProfileForm::build(const std::optional<PrinterProfile>& original, qint64 nowMs) const {
    const auto field = addressField(mode);
    // Only the chosen mode's field is read; text typed for another mode is left out of the
    // profile.
    const QString address = field ? (this->*field).trimmed() : QString();
    std::optional<int> builtPort;
    if (mode == PrinterConnectionMode::networkDirect) {
        bool ok = false;
        const int value = port.trimmed().toInt(&ok);
        // Empty text, "91a0" or a number too large for an int all fail to parse and give the
        // default port.
        builtPort = ok ? value : PrinterProfile::kDefaultRawPort;
    }
    const QString label = name.trimmed();
    return PrinterProfile{
        .id = original ? original->id : QStringLiteral("profile_%1").arg(nowMs),
        //% "Unnamed"
        .label = label.isEmpty() ? kv::tr("unnamed_profile") : label,
        .printerId = mode == PrinterConnectionMode::installed ? selectedPrinterId : std::nullopt,
        .format = format,
        .connectionMode = mode,
        .address = address.isEmpty() ? std::nullopt : std::optional(address),
        .port = builtPort,
    };
}

}  // namespace kv
