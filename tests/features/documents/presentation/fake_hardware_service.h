#pragma once

// A printer service for the print preview's tests and screenshots: it records what it was asked to
// print and answers from what the test sets. Printing goes nowhere.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

#include "core/errors/exceptions.h"
#include "features/device/hardware/hardware_service.h"

namespace kv::test {

class FakeHardwareService final : public HardwareService {
public:
    std::vector<HardwareDevice> printers;
    bool listingFails = false;
    std::optional<QString> documentPrinter;
    std::optional<QString> preferredPrinter;
    std::optional<QString> printFails;                       // the message printReceipt fails with
    std::optional<QString> escPosFails;                      // the message printEscPosReceipt fails with
    PrintProblem escPosProblem = PrintProblem::unreachable;  // what became of that job
    // Each text print: the text and the printer id as given.
    std::vector<std::pair<QString, std::optional<QString>>> texts;
    std::vector<QByteArray> jobs;
    // While set, prints wait (as a slow printer would).
    bool holdPrints = false;

    QCoro::Task<std::vector<HardwareDevice>> getInstalledPrinters() override {
        if (listingFails) throw Exception(QStringLiteral("no print system"));
        co_return std::vector<HardwareDevice>(printers);
    }
    QCoro::Task<void> printReceipt(QString text, std::optional<QString> printerId) override {
        texts.emplace_back(text, printerId);
        while (holdPrints) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        if (printFails) throw Exception(*printFails);
        co_return;
    }
    std::optional<QString> getPreferredPrinterId() override { return preferredPrinter; }
    std::optional<QString> getDocumentPrinterId() override { return documentPrinter; }
    QCoro::Task<void> printEscPosReceipt(QByteArray bytes) override {
        jobs.push_back(bytes);
        while (holdPrints) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        if (escPosFails) throw PrintFailure(escPosProblem, *escPosFails);
        co_return;
    }
    QCoro::Task<void> printTextWithProfile(QString, PrinterProfile) override { co_return; }
    std::vector<PrinterProfile> getProfiles() override { return {}; }
    void saveProfile(const PrinterProfile&) override {}
    void deleteProfile(const QString&) override {}
    QCoro::Task<void> scanNetworkPrinters(PrinterListSink) override { co_return; }
    QCoro::Task<void> scanBluetoothDevices(PrinterListSink) override { co_return; }
    QCoro::Task<bool> connect(HardwareDevice) override { co_return false; }
    QCoro::Task<ScaleWeight> readWeightFromTcp(ScaleProfile) override { co_return ScaleWeight{}; }
    QCoro::Task<void> scanNetworkScales(ScaleListSink, ScaleScanMode) override { co_return; }
    QCoro::Task<ScaleProfile> probeScale(QString, quint16) override { co_return ScaleProfile{}; }
    std::vector<ScaleProfile> getScaleProfiles() override { return {}; }
    void saveScaleProfile(const ScaleProfile&) override {}
    void deleteScaleProfile(const QString&) override {}
    QCoro::Task<ScaleSyncResult> syncPluToScale(ScaleProfile, std::vector<Product>) override {
        co_return ScaleSyncResult{};
    }
    QCoro::Task<std::vector<ScalePluEntry>> fetchPluFromScale(ScaleProfile) override {
        co_return std::vector<ScalePluEntry>{};
    }
};

}  // namespace kv::test
