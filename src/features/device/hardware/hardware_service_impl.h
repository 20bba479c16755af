#pragma once

#include <chrono>
#include <memory>

#include "features/device/hardware/hardware_service.h"
#include "features/device/hardware/network_discovery.h"
#include "features/device/hardware/printer_profile_storage.h"
#include "features/device/hardware/scale_profile_storage.h"
#include "features/device/hardware/scale_timings.h"
#include "platform/printing/socket_printer.h"
#include "platform/secure_store.h"

namespace kv {

class PrintingSystem;
class BluetoothDevices;

// What the hardware service works through besides the encrypted store. Anything left unset is the
// machine's own: CUPS, the network interfaces and resolver, BlueZ on the system bus.
struct HardwareParts {
    std::shared_ptr<PrintingSystem> printing;
    std::shared_ptr<DiscoveryNetwork> network;
    std::shared_ptr<BluetoothDevices> bluetooth;
    DiscoverySettings discovery;
    ScaleTimings scales;
    // A printer spoken to directly over TCP: the connection, then the whole print.
    SocketPrinterTimings networkPrinter;
};

class HardwareServiceImpl final : public HardwareService {
public:
    static constexpr auto kPreferredPrinterKey = "preferred_printer_id";
    static constexpr auto kDocumentPrinterKey = "document_printer_id";

    explicit HardwareServiceImpl(std::shared_ptr<SecureStore> store, HardwareParts parts = {});
    ~HardwareServiceImpl() override;

    QCoro::Task<std::vector<HardwareDevice>> getInstalledPrinters() override;
    QCoro::Task<void> printReceipt(QString text, std::optional<QString> printerId = std::nullopt) override;
    std::optional<QString> getPreferredPrinterId() override;
    std::optional<QString> getDocumentPrinterId() override;
    QCoro::Task<void> printEscPosReceipt(QByteArray bytes) override;
    QCoro::Task<void> printTextWithProfile(QString text, PrinterProfile profile) override;
    std::vector<PrinterProfile> getProfiles() override;
    void saveProfile(const PrinterProfile& profile) override;
    void deleteProfile(const QString& id) override;

    QCoro::Task<void> scanNetworkPrinters(PrinterListSink sink) override;
    QCoro::Task<void> scanBluetoothDevices(PrinterListSink sink) override;
    QCoro::Task<bool> connect(HardwareDevice device) override;

    QCoro::Task<ScaleWeight> readWeightFromTcp(ScaleProfile profile) override;
    QCoro::Task<void> scanNetworkScales(ScaleListSink sink,
                                        ScaleScanMode mode = ScaleScanMode::connectOnly) override;
    QCoro::Task<ScaleProfile> probeScale(QString host, quint16 port) override;
    std::vector<ScaleProfile> getScaleProfiles() override;
    void saveScaleProfile(const ScaleProfile& profile) override;
    void deleteScaleProfile(const QString& id) override;
    QCoro::Task<ScaleSyncResult> syncPluToScale(ScaleProfile profile, std::vector<Product> products) override;
    QCoro::Task<std::vector<ScalePluEntry>> fetchPluFromScale(ScaleProfile profile) override;

private:
    QCoro::Task<void> printOverTcp(QString hostAndPort, QByteArray bytes);
    // Whether the stored receipt printer `printer` is the receipt profile's printer on the network
    // (spoken to over TCP) rather than a print queue of this machine.
    bool isNetworkReceiptPrinter(const QString& printer);

    std::shared_ptr<SecureStore> store_;
    PrinterProfileStorage printerProfiles_;
    ScaleProfileStorage scaleProfiles_;
    std::shared_ptr<PrintingSystem> printing_;
    std::shared_ptr<BluetoothDevices> bluetooth_;
    std::shared_ptr<NetworkDiscovery> discovery_;
    ScaleTimings scaleTimings_;
    std::shared_ptr<SocketPrinter> networkPrinters_;
};

}  // namespace kv
