/*
 * Runs printing, discovery, scale work and the profile stores behind one service, handing the
 * device work to the parts it holds. A print first settles on a printer, from the caller, the
 * stored choice or a profile. Network printers are reached through printOverTcp, the others
 * through the print system, and a PrintError from either is logged and rethrown as a PrintFailure.
 * Saving or deleting a role profile also rewrites the stored choice that later prints read. Scale
 * operations turn the profile into an endpoint first and then pass it on with the shared timings.
 */
#include "features/device/hardware/hardware_service_impl.h"

#include <QLoggingCategory>

#include <algorithm>
#include <map>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/errors/exceptions.h"
#include "core/util/printer_text.h"
#include "features/device/hardware/plu_push.h"
#include "features/device/hardware/plu_read_back.h"
#include "features/device/hardware/scale_endpoint.h"
#include "features/device/hardware/scale_probe.h"
#include "platform/bluetooth/bluez_devices.h"
#include "platform/printing/cups_printing_system.h"

Q_LOGGING_CATEGORY(lcHardware, "kortiva.hardware")

namespace kv {
namespace {

const QString kRawJobTitle = QStringLiteral("POS Receipt");

// What became of the document, by where its job stopped.
PrintProblem problemOf(PrintStage stage) {
    // With no default label, a compiler that checks enum switches can report a stage added later;
    // the return below the switch covers a value outside the enum.
    switch (stage) {
        case PrintStage::open:
            return PrintProblem::unreachable;
        case PrintStage::startJob:
        case PrintStage::startPage:
            return PrintProblem::refused;
        case PrintStage::write:
            return PrintProblem::interrupted;
        // printReceipt deals with this stage before it calls here, since its text needs the "Not
        // printed" wording as well.
        case PrintStage::finish:
            return PrintProblem::unfinished;
    }
    return PrintProblem::unfinished;
}

// A job the printer did not finish says what happened to it.
QString unfinishedText(const PrintError& e) {
    // Trimmed first, so that a detail of blanks counts as none: " out of paper " gives "Not
    // printed: out of paper", while " " gives "Not printed" without a dangling colon.
    const QString detail = e.detail().trimmed();
    return detail.isEmpty() ? QStringLiteral("Not printed") : QStringLiteral("Not printed: ") + detail;
}

// The failure of a raw job (to the preferred printer or a network printer), by where it stopped.
PrintFailure rawFailure(const PrintError& e) {
    switch (e.stage()) {
        case PrintStage::open:
            return PrintFailure(PrintProblem::unreachable, QStringLiteral("Failed to open printer"));
        case PrintStage::startJob:
            return PrintFailure(PrintProblem::refused, QStringLiteral("Failed to start print job"));
        case PrintStage::startPage:
            return PrintFailure(PrintProblem::refused, QStringLiteral("Failed to start print page"));
        case PrintStage::write:
            return PrintFailure(PrintProblem::interrupted, QStringLiteral("Failed to write to printer"));
        // Leaves the switch for the shared return below: this is the one stage whose text carries
        // the print system's own detail, the others have fixed texts.
        case PrintStage::finish:
            break;
    }
    return PrintFailure(PrintProblem::unfinished, unfinishedText(e));
}

// "00:11:22:AA:BB:CC" from whatever separators the address comes with; empty when it is not 12
// hexadecimal digits.
QString colonAddress(const QString& address) {
    QString digits;
    for (const QChar c : address) {
        // Whatever is not a hexadecimal digit is skipped, so "00-11-22-aa-bb-cc" and
        // "001122aabbcc" both collect "001122AABBCC" and end up in the same form.
        if (c.isDigit() || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
            digits += c.toUpper();
    }
    if (digits.size() != 12) return {};
    QString formatted;
    for (int i = 0; i < 12; i += 2) {
        if (!formatted.isEmpty()) formatted += QLatin1Char(':');
        formatted += digits.mid(i, 2);
    }
    return formatted;
}

std::optional<QString> storedText(SecureStore& store, const char* key) {
    return store.read(QString::fromLatin1(key));
}

// The stored printer choice that follows a role profile: the receipt profile names the preferred
// printer, the document profile the document printer. The choice is the installed printer the
// profile names, or for the receipt profile a printer on the network ("host:port", spoken to over
// TCP); a profile in another mode, one without a printer, or its removal leave no choice (an empty
// text).
std::map<QString, QString> printerChoiceFor(const QString& profileId, const PrinterProfile* profile) {
    const char* key = nullptr;
    if (profileId == QLatin1String(PrinterProfile::kReceiptId))
        key = HardwareServiceImpl::kPreferredPrinterKey;
    if (profileId == QLatin1String(PrinterProfile::kDocumentId))
        key = HardwareServiceImpl::kDocumentPrinterKey;
    // A profile without a role gives an empty map, which is not the same as an empty choice:
    // neither printer key is mentioned, so the change carries no new value for them.
    if (!key) return {};
    // Stays empty unless one of the two modes below fills it. A null profile, which is how
    // deleteProfile asks, passes neither test and so clears the role's choice.
    QString printer;
    if (profile && profile->connectionMode == PrinterConnectionMode::installed)
        printer = profile->printerId.value_or(QString());
    if (profile && profile->connectionMode == PrinterConnectionMode::networkDirect &&
        profileId == QLatin1String(PrinterProfile::kReceiptId))
        printer = profile->effectivePrinterId().value_or(QString());
    // A networkDirect receipt profile for "printer1:9100" gives that text under the preferred
    // printer's key; the same settings in the document profile give an empty text under the
    // document printer's key.
    return {{QString::fromLatin1(key), printer}};
}

}  // namespace

// The profile stores are built from the member store_, because the parameter has been moved from
// by then; members are initialized in the order of their declaration, so store_ must stay declared
// before them. A part left null is replaced by the system's own implementation, which lets a
// caller swap single parts.
HardwareServiceImpl::HardwareServiceImpl(std::shared_ptr<SecureStore> store, HardwareParts parts)
    : store_(std::move(store)),
      printerProfiles_(store_),
      scaleProfiles_(store_),
      printing_(parts.printing ? std::move(parts.printing) : std::make_shared<CupsPrintingSystem>()),
      bluetooth_(parts.bluetooth ? std::move(parts.bluetooth) : std::make_shared<BluezDevices>()),
      discovery_(std::make_shared<NetworkDiscovery>(
          parts.network ? std::move(parts.network) : std::make_shared<SystemDiscoveryNetwork>(),
          std::move(parts.discovery))),
      scaleTimings_(parts.scales),
      networkPrinters_(std::make_shared<SocketPrinter>(parts.networkPrinter)) {}

HardwareServiceImpl::~HardwareServiceImpl() = default;

// ---- Printers ----

QCoro::Task<std::vector<HardwareDevice>> HardwareServiceImpl::getInstalledPrinters() {
    const std::vector<InstalledPrinter> printers = co_await printing_->installedPrinters();
    std::vector<HardwareDevice> devices;
    devices.reserve(printers.size());
    for (const InstalledPrinter& printer : printers) {
        // The name also serves as the id, so the substitute name goes into both fields.
        const QString name = printer.name.isEmpty() ? QStringLiteral("Unknown Printer") : printer.name;
        devices.push_back(
            {.id = name,
             .name = name,
             .connectionType = ConnectionType::usb,
             .address = printer.port.isEmpty() ? std::nullopt : std::optional<QString>(printer.port),
             .isDefault = printer.isDefault});
    }
    co_return devices;
}

std::optional<QString> HardwareServiceImpl::getPreferredPrinterId() {
    return storedText(*store_, kPreferredPrinterKey);
}

std::optional<QString> HardwareServiceImpl::getDocumentPrinterId() {
    return storedText(*store_, kDocumentPrinterKey);
}

bool HardwareServiceImpl::isNetworkReceiptPrinter(const QString& printer) {
    // An empty name stands for the default printer, so the profiles need not be loaded for it.
    if (printer.isEmpty()) return false;
    std::vector<PrinterProfile> profiles;
    // Profiles that cannot be loaded count as "not a network printer": the print goes on, and the
    // caller hands the name to the print system instead of failing here.
    try {
        profiles = printerProfiles_.load();
    } catch (const std::exception& e) {
        qCWarning(lcHardware).noquote() << "printer profiles could not be read:" << e.what();
        return false;
    }
    // The texts must be equal exactly. They are when the choice was stored by saveProfile, because
    // printerChoiceFor takes it from the same effectivePrinterId.
    return std::any_of(profiles.begin(), profiles.end(), [&](const PrinterProfile& p) {
        return p.id == QLatin1String(PrinterProfile::kReceiptId) &&
               p.connectionMode == PrinterConnectionMode::networkDirect && p.effectivePrinterId() == printer;
    });
}

QCoro::Task<void> HardwareServiceImpl::printReceipt(QString text, std::optional<QString> printerId) {
    // Filtered before the path is chosen, so that the TCP printer and the print queue get the same
    // text.
    text = printableText(std::move(text), LineBreaks::kept);
    // Only a caller that names no printer at all gets the preferred one; an empty name is the
    // system's default printer.
    const QString printer = printerId ? *printerId : getPreferredPrinterId().value_or(QString());
    // Only the stored choice is compared with the receipt profile. An id the caller passed goes to
    // the print system even when it reads like "host:port".
    if (!printerId && isNetworkReceiptPrinter(printer)) {
        co_await printOverTcp(printer, text.toUtf8());
        co_return;
    }
    try {
        co_await printing_->printText(printer, std::move(text));
    } catch (const PrintError& e) {
        qCWarning(lcHardware).noquote()
            << "text job to" << (printer.isEmpty() ? "the default printer" : printer)
            << "failed:" << e.what();
        // Must come before the general case below, which would pass the bare detail on without
        // saying that the document was not printed.
        if (e.stage() == PrintStage::finish) throw PrintFailure(PrintProblem::unfinished, unfinishedText(e));
        const QString detail = e.detail().trimmed();
        throw PrintFailure(problemOf(e.stage()),
                           detail.isEmpty() ? QStringLiteral("Failed to print receipt") : detail);
    }
}

QCoro::Task<void> HardwareServiceImpl::printEscPosReceipt(QByteArray bytes) {
    const std::optional<QString> printer = getPreferredPrinterId();
    // Unlike printReceipt, this does not fall back to the default printer: raw bytes go only to a
    // printer somebody chose, and an empty stored text counts as no choice.
    if (!printer || printer->isEmpty())
        throw PrintFailure(PrintProblem::noPrinter, QStringLiteral("No printer selected"));
    if (isNetworkReceiptPrinter(*printer)) {
        // The bytes are moved away here, which is fine only because this branch returns; printRaw
        // below needs them whole.
        co_await printOverTcp(*printer, std::move(bytes));
        co_return;
    }
    try {
        co_await printing_->printRaw(*printer, std::move(bytes), kRawJobTitle);
    } catch (const PrintError& e) {
        qCWarning(lcHardware).noquote() << "raw job to" << *printer << "failed:" << e.what();
        throw rawFailure(e);
    }
}

// The parameters are taken by value because a coroutine keeps its own copies across each wait; a
// reference could outlive what the caller passed.
QCoro::Task<void> HardwareServiceImpl::printTextWithProfile(QString text, PrinterProfile profile) {
    text = printableText(std::move(text), LineBreaks::kept);
    const std::optional<QString> printerId = profile.effectivePrinterId();
    if (!printerId || printerId->isEmpty()) {
        throw PrintFailure(PrintProblem::noPrinter,
                           QStringLiteral("Profile \"%1\" has no printer assigned").arg(profile.label));
    }
    // Decided by the profile itself, without a look at the stored choice, so a networkDirect
    // profile of any role prints over TCP.
    if (profile.connectionMode == PrinterConnectionMode::networkDirect) {
        co_await printOverTcp(*printerId, text.toUtf8());
        co_return;
    }
    // Passing the id on as a given one keeps printReceipt from turning to the preferred printer.
    co_await printReceipt(std::move(text), *printerId);
}

// A network receipt printer takes the document's bytes as they come on its raw port.
QCoro::Task<void> HardwareServiceImpl::printOverTcp(QString hostAndPort, QByteArray bytes) {
    QString host = hostAndPort;
    int port = 0;
    // Splits at the last colon, since an IPv6 host has colons of its own. "printer1:9100" gives
    // host "printer1" and port 9100; "printer1" or ":9100" leaves the port at 0 and is refused
    // below.
    const qsizetype colon = hostAndPort.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        host = hostAndPort.left(colon);
        bool ok = false;
        port = hostAndPort.mid(colon + 1).toInt(&ok);
        if (!ok) port = 0;
    }
    // The brackets only set an IPv6 address apart from its port and are not part of it. "[]"
    // becomes an empty host and is refused below.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    // The range has to be checked before the cast to quint16, which would wrap 65537 to port 1.
    // The failure is the same as rawFailure gives for the open stage, so callers see one kind of
    // error for a printer that cannot be opened.
    if (host.isEmpty() || port < 1 || port > 65535)
        throw PrintFailure(PrintProblem::unreachable, QStringLiteral("Failed to open printer"));

    // The printer service may go while the print waits: the network printers stay until it ends.
    const std::shared_ptr<SocketPrinter> printers = networkPrinters_;
    try {
        co_await printers->print(host, static_cast<quint16>(port), std::move(bytes));
    } catch (const PrintError& e) {
        // From the wait on, only parameters and locals are used, never a member: the service may
        // be gone by now, and the copied pointer above covers just the network printers.
        qCWarning(lcHardware).noquote() << "network printer" << hostAndPort << "failed:" << e.what();
        throw rawFailure(e);
    }
}

std::vector<PrinterProfile> HardwareServiceImpl::getProfiles() {
    return printerProfiles_.load();
}

void HardwareServiceImpl::saveProfile(const PrinterProfile& profile) {
    // The choice is worked out from the profile being saved, so saving a role profile that names
    // no printer clears the choice stored earlier.
    printerProfiles_.upsert(profile, printerChoiceFor(profile.id, &profile));
}

void HardwareServiceImpl::deleteProfile(const QString& id) {
    printerProfiles_.remove(id, printerChoiceFor(id, nullptr));
}

// ---- Discovery ----

QCoro::Task<void> HardwareServiceImpl::scanNetworkPrinters(PrinterListSink sink) {
    co_await discovery_->scanPrinters(std::move(sink));
}

QCoro::Task<void> HardwareServiceImpl::scanBluetoothDevices(PrinterListSink sink) {
    // The sink's answer says whether to go on: false ends the scan before Bluetooth is asked at
    // all.
    if (!sink({})) co_return;
    const std::vector<BluetoothDevice> known = co_await bluetooth_->knownDevices();
    std::vector<HardwareDevice> printers;
    for (const BluetoothDevice& device : known) {
        if (!device.isPrinter || !device.paired) continue;
        const QString address = colonAddress(device.address);
        // The colons are removed from a copy, because the address field keeps them:
        // "00:11:22:AA:BB:CC" gets the id "bt_001122AABBCC".
        printers.push_back({.id = QStringLiteral("bt_") + QString(address).remove(QLatin1Char(':')),
                            .name = device.name.isEmpty() ? QStringLiteral("Bluetooth Printer") : device.name,
                            .connectionType = ConnectionType::bluetooth,
                            .address = address});
    }
    // The answer is not looked at, as nothing follows the last list.
    sink(printers);
}

QCoro::Task<bool> HardwareServiceImpl::connect(HardwareDevice device) {
    switch (device.connectionType) {
        case ConnectionType::network:
            // Without an address there is nothing to ask, so the answer is no and the network is
            // left alone.
            if (!device.address || device.address->isEmpty()) co_return false;
            co_return co_await discovery_->answersOnPrinterPort(*device.address);
        case ConnectionType::bluetooth: {
            const std::vector<BluetoothDevice> known = co_await bluetooth_->knownDevices();
            co_return std::any_of(known.begin(), known.end(), [&](const BluetoothDevice& d) {
                return d.paired && d.name == device.name;
            });
        }
        case ConnectionType::usb: {
            // Asks for the printers afresh, so that one removed since the device was found is no
            // longer reported as there.
            const std::vector<HardwareDevice> installed = co_await getInstalledPrinters();
            co_return std::any_of(installed.begin(), installed.end(), [&](const HardwareDevice& d) {
                return d.id == device.id || d.name == device.name;
            });
        }
    }
    co_return false;
}

// ---- Scales ----

QCoro::Task<ScaleWeight> HardwareServiceImpl::readWeightFromTcp(ScaleProfile profile) {
    const ScaleEndpoint scale = networkScaleEndpoint(
        profile, QStringLiteral("Profile %1 is not a network TCP scale").arg(quotedLabel(profile)));
    // Awaited here instead of handing the inner task to the caller, so that the local endpoint
    // lives until the reading is done.
    co_return co_await readWeight(scale, scaleTimings_);
}

QCoro::Task<void> HardwareServiceImpl::scanNetworkScales(ScaleListSink sink, ScaleScanMode mode) {
    co_await discovery_->scanScales(std::move(sink), mode);
}

QCoro::Task<ScaleProfile> HardwareServiceImpl::probeScale(QString host, quint16 port) {
    co_return co_await discovery_->probeScale(std::move(host), port);
}

std::vector<ScaleProfile> HardwareServiceImpl::getScaleProfiles() {
    return scaleProfiles_.load();
}

void HardwareServiceImpl::saveScaleProfile(const ScaleProfile& profile) {
    // No printer choice goes along, unlike in saveProfile: a scale profile has no role key that
    // must change with the list.
    scaleProfiles_.upsert(profile);
}

void HardwareServiceImpl::deleteScaleProfile(const QString& id) {
    scaleProfiles_.remove(id);
}

QCoro::Task<ScaleSyncResult> HardwareServiceImpl::syncPluToScale(ScaleProfile profile,
                                                                 std::vector<Product> products) {
    // The endpoint and its message are made first because they read the profile, which is moved
    // away in the call below.
    const ScaleEndpoint scale =
        networkScaleEndpoint(profile, QStringLiteral("PLU sync requires a Network TCP scale \u2014 %1 is %2")
                                          .arg(quotedLabel(profile), modeName(profile.connectionMode)));
    co_return co_await pushPluRecords(scale, std::move(profile), std::move(products), scaleTimings_);
}

QCoro::Task<std::vector<ScalePluEntry>> HardwareServiceImpl::fetchPluFromScale(ScaleProfile profile) {
    const ScaleEndpoint scale = networkScaleEndpoint(
        profile, QStringLiteral("PLU read-back requires a Network TCP scale \u2014 %1 is %2")
                     .arg(quotedLabel(profile), modeName(profile.connectionMode)));
    // Besides the endpoint, the read gets only the protocol, while the push above takes the whole
    // profile.
    co_return co_await readPluTable(scale, profile.protocol, scaleTimings_);
}

}  // namespace kv
