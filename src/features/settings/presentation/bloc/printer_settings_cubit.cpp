#include "features/settings/presentation/bloc/printer_settings_cubit.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/errors/error_helpers.h"

namespace kv {
namespace {

bool sameProfiles(const std::vector<PrinterProfile>& a, const std::vector<PrinterProfile>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const PrinterProfile& x, const PrinterProfile& y) { return x.toJson() == y.toJson(); });
}

}  // namespace

bool PrinterTabState::operator==(const PrinterTabState& o) const {
    return status == o.status && loadError == o.loadError && sameProfiles(profiles, o.profiles) &&
           installed == o.installed && scanStarted == o.scanStarted && found == o.found;
}

PrinterSettingsCubit::PrinterSettingsCubit(std::shared_ptr<HardwareService> hardware,
                                           std::shared_ptr<SettingsNotices> notices)
    : Cubit(PrinterTabState{}), hardware_(std::move(hardware)), notices_(std::move(notices)) {}

void PrinterSettingsCubit::load() {
    reload();
}

void PrinterSettingsCubit::reload() {
    PrinterTabState next = state();
    try {
        next.profiles = hardware_->getProfiles();
        next.status = LoadStatus::ready;
        next.loadError.clear();
    } catch (const std::exception& e) {
        next.profiles.clear();
        next.status = LoadStatus::failed;
        next.loadError = errorText(e);
    }
    emit(std::move(next));
}

void PrinterSettingsCubit::loadInstalled() {
    launch(runInstalled());
}

QCoro::Task<> PrinterSettingsCubit::runInstalled() {
    std::vector<HardwareDevice> printers = co_await hardware_->getInstalledPrinters();
    PrinterTabState next = state();
    next.installed = std::move(printers);
    emit(std::move(next));
}

void PrinterSettingsCubit::save(const PrinterProfile& profile) {
    change([&] { hardware_->saveProfile(profile); },
           QStringLiteral("Profile \"%1\" saved").arg(profile.label), QStringLiteral("Profile not saved: "));
}

void PrinterSettingsCubit::remove(const QString& id) {
    change([&] { hardware_->deleteProfile(id); }, QStringLiteral("Profile deleted"),
           QStringLiteral("Profile not deleted: "));
}

void PrinterSettingsCubit::change(const std::function<void()>& write, const QString& done,
                                  const QString& failed) {
    if (!state().canEdit()) return;
    try {
        write();
    } catch (const std::exception& e) {
        notices_->post(SettingsNotice::error(failed + errorText(e)));
        return;
    }
    reload();
    notices_->post(SettingsNotice::saved(done));
}

void PrinterSettingsCubit::testPrint(const PrinterProfile& profile) {
    launch(runTestPrint(profile));
}

QCoro::Task<> PrinterSettingsCubit::runTestPrint(PrinterProfile profile) {
    const QString text = QStringLiteral("TEST PRINT\n") + profile.label + QStringLiteral("\n\n");
    std::optional<QString> failure;
    try {
        co_await hardware_->printTextWithProfile(text, profile);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (isClosed()) co_return;
    if (failure) {
        notices_->post(SettingsNotice::error(QStringLiteral("Print failed: ") + *failure));
    } else {
        notices_->post(SettingsNotice::saved(QStringLiteral("Test sent to \"%1\"").arg(profile.label)));
    }
}

void PrinterSettingsCubit::scanNetwork() {
    startScan(false);
}

void PrinterSettingsCubit::scanBluetooth() {
    startScan(true);
}

void PrinterSettingsCubit::startScan(bool bluetooth) {
    PrinterTabState next = state();
    next.scanStarted = true;
    next.found.reset();
    emit(std::move(next));
    launch(runScan(bluetooth, ++scanGeneration_));
}

QCoro::Task<> PrinterSettingsCubit::runScan(bool bluetooth, int generation) {
    PrinterListSink sink = [this, generation](const std::vector<HardwareDevice>& devices) {
        if (isClosed() || generation != scanGeneration_) return false;
        PrinterTabState next = state();
        next.found = devices;
        emit(std::move(next));
        return true;
    };
    if (bluetooth) {
        co_await hardware_->scanBluetoothDevices(std::move(sink));
    } else {
        co_await hardware_->scanNetworkPrinters(std::move(sink));
    }
}

void PrinterSettingsCubit::connect(const HardwareDevice& device) {
    launch(runConnect(device));
}

QCoro::Task<> PrinterSettingsCubit::runConnect(HardwareDevice device) {
    co_await hardware_->connect(std::move(device));
}

}  // namespace kv
