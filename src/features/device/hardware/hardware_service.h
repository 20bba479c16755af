#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include <qcoro/qcorofwd.h>

#include "features/device/hardware/hardware_device.h"
#include "features/device/hardware/network_discovery.h"
#include "features/device/hardware/print_failure.h"
#include "features/device/hardware/printer_profile.h"
#include "features/device/hardware/scale_profile.h"
#include "features/device/hardware/scale_records.h"
#include "features/records/product.h"

namespace kv {

// The terminal's one service for printers and scales. Operations that print or talk to a device
// are coroutines that never block the calling thread, each bounded in time; the profile stores are
// read and written at once. A failure a user should read is a kv::Exception ("Exception: " +
// message); a device that cannot be reached or stops answering is a DeviceIoError; errors of the
// encrypted store propagate.
//
// The print operations complete only once the printer has the job (see PrintFailure): a print that
// returns was printed, and one that was not throws a PrintFailure saying what became of it.
class HardwareService {
public:
    virtual ~HardwareService() = default;

    // ---- Printers ----

    // The printers installed on this machine; an empty list when there are none or the print system
    // cannot be asked. Never fails.
    virtual QCoro::Task<std::vector<HardwareDevice>> getInstalledPrinters() = 0;

    // Prints plain text (UTF-8) on `printerId`, every control character but its line breaks as a space
    // (printableText, as every path to a printer); when no printer id is given at all, on the stored
    // preferred printer (over TCP when that is the receipt profile's network printer); when that is
    // unset too, or the id given is empty, on the default printer.
    // Fails (PrintFailure) with the print system's error text, else "Failed to print receipt"; a job
    // the printer did not finish with "Not printed: " and what happened.
    virtual QCoro::Task<void> printReceipt(QString text, std::optional<QString> printerId = std::nullopt) = 0;

    // "preferred_printer_id": the printer of raw receipt jobs and of text prints that name none.
    virtual std::optional<QString> getPreferredPrinterId() = 0;
    // "document_printer_id": the printer of A4 and A5 text from the print preview.
    virtual std::optional<QString> getDocumentPrinterId() = 0;

    // Sends the bytes unchanged as one raw job "POS Receipt" to the preferred printer: a print queue of
    // this machine, or the receipt profile's network printer ("host:port"), straight over TCP. Fails
    // (PrintFailure) with "No printer selected" (nothing is sent anywhere), "Failed to open
    // printer", "Failed to start print job", "Failed to start print page", "Failed to write to
    // printer", or "Not printed: " and what happened to a job the printer did not finish.
    virtual QCoro::Task<void> printEscPosReceipt(QByteArray bytes) = 0;

    // Prints the text, filtered as printReceipt's, on the profile's printer: a networkDirect profile
    // over TCP to its address and port (the text's UTF-8 bytes; printed once the printer has taken
    // them all and closed the connection), every other profile through printReceipt with its
    // effectivePrinterId. Fails (PrintFailure) with "Profile \"<label>\" has no printer assigned" when
    // it names none.
    virtual QCoro::Task<void> printTextWithProfile(QString text, PrinterProfile profile) = 0;

    virtual std::vector<PrinterProfile> getProfiles() = 0;
    // Saving or deleting the "receipt" or "document" profile also sets the stored choice of that
    // role ("preferred_printer_id" or "document_printer_id") to the installed printer the profile
    // names (for the receipt profile, also its network printer as "host:port"), or to no choice; the
    // list and the choice are stored together or not at all.
    virtual void saveProfile(const PrinterProfile& profile) = 0;
    virtual void deleteProfile(const QString& id) = 0;

    // ---- Discovery ----

    // Printers on the local /24 network (see NetworkDiscovery::scanPrinters).
    virtual QCoro::Task<void> scanNetworkPrinters(PrinterListSink sink) = 0;
    // Paired Bluetooth printers: an empty list first, then the list of them.
    virtual QCoro::Task<void> scanBluetoothDevices(PrinterListSink sink) = 0;
    // Whether a found printer still answers: a network printer on a printer port, a Bluetooth
    // printer still paired under its name, an installed printer still installed (same id or name).
    virtual QCoro::Task<bool> connect(HardwareDevice device) = 0;

    // ---- Scales ----

    // One weight from a network scale, with the unit the scale wrote after it (none when it wrote
    // none).
    virtual QCoro::Task<ScaleWeight> readWeightFromTcp(ScaleProfile profile) = 0;
    // Scales on the local /24 network (see NetworkDiscovery::scanScales). By default the hosts are
    // only connected to; asking them for their banner is a choice the caller makes.
    virtual QCoro::Task<void> scanNetworkScales(ScaleListSink sink,
                                                ScaleScanMode mode = ScaleScanMode::connectOnly) = 0;
    // Asks one found scale for its banner and gives its proposed profile.
    virtual QCoro::Task<ScaleProfile> probeScale(QString host, quint16 port) = 0;

    // The stored scale profiles in stored order, or the default profile alone when nothing usable
    // is stored (see ScaleProfileStorage::load). Throws SecureStoreError when the store cannot be
    // read.
    virtual std::vector<ScaleProfile> getScaleProfiles() = 0;
    virtual void saveScaleProfile(const ScaleProfile& profile) = 0;
    virtual void deleteScaleProfile(const QString& id) = 0;

    // Pushes the weighed products to a network scale as PLU records (see pushPluRecords).
    virtual QCoro::Task<ScaleSyncResult> syncPluToScale(ScaleProfile profile,
                                                        std::vector<Product> products) = 0;
    // Reads a network scale's PLU table (see readPluTable).
    virtual QCoro::Task<std::vector<ScalePluEntry>> fetchPluFromScale(ScaleProfile profile) = 0;
};

}  // namespace kv
