#include "features/settings/presentation/bloc/printer_profile_form.h"

namespace kv {

PrinterProfileForm PrinterProfileForm::from(const std::optional<PrinterProfile>& profile) {
    PrinterProfileForm form;
    if (!profile) return form;
    form.name = profile->label;
    form.mode = profile->connectionMode;
    form.format = profile->format;
    if (form.mode == PrinterConnectionMode::installed) form.selectedPrinterId = profile->printerId;
    const QString address = profile->address.value_or(QString());
    switch (form.mode) {
        case PrinterConnectionMode::networkDirect:
            form.ip = address;
            break;
        case PrinterConnectionMode::printServer:
            form.serverPath = address;
            break;
        case PrinterConnectionMode::bluetooth:
            form.btMac = address;
            break;
        case PrinterConnectionMode::installed:
            break;
    }
    form.port = QString::number(profile->port.value_or(PrinterProfile::kDefaultRawPort));
    return form;
}

PrinterProfile PrinterProfileForm::build(const std::optional<PrinterProfile>& original, qint64 nowMs) const {
    auto address = [this]() -> std::optional<QString> {
        QString text;
        switch (mode) {
            case PrinterConnectionMode::installed:
                return std::nullopt;
            case PrinterConnectionMode::networkDirect:
                text = ip;
                break;
            case PrinterConnectionMode::printServer:
                text = serverPath;
                break;
            case PrinterConnectionMode::bluetooth:
                text = btMac;
                break;
        }
        text = text.trimmed();
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    std::optional<int> builtPort;
    if (mode == PrinterConnectionMode::networkDirect) {
        bool ok = false;
        const int value = port.trimmed().toInt(&ok);
        builtPort = ok ? value : PrinterProfile::kDefaultRawPort;
    }
    const QString label = name.trimmed();
    return PrinterProfile{
        .id = original ? original->id : QStringLiteral("profile_%1").arg(nowMs),
        .label = label.isEmpty() ? QStringLiteral("Unnamed") : label,
        .printerId = mode == PrinterConnectionMode::installed ? selectedPrinterId : std::nullopt,
        .format = format,
        .connectionMode = mode,
        .address = address(),
        .port = builtPort,
    };
}

}  // namespace kv
