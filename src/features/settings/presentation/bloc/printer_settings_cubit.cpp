#include "features/settings/presentation/bloc/printer_settings_cubit.h"

#include <exception>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/errors/error_helpers.h"

namespace kv {

bool PrinterTabState::operator==(const PrinterTabState& o) const {
    return status == o.status && loadError == o.loadError && sameProfiles(profiles, o.profiles) &&
           installed == o.installed && scanStarted == o.scanStarted && found == o.found;
}

PrinterSettingsCubit::PrinterSettingsCubit(std::shared_ptr<HardwareService> hardware,
                                           std::shared_ptr<SettingsNotices> notices)
    : TabCubit(PrinterTabState{}),
      hardware_(std::move(hardware)),
      notices_(notices),
      profiles_(
          decltype(profiles_)::Store::of(hardware_, &HardwareService::getProfiles,
                                         &HardwareService::saveProfile, &HardwareService::deleteProfile),
          {.saved = QStringLiteral("Profile \"%1\" saved"),
           .notSaved = QStringLiteral("Profile not saved: "),
           .deleted = QStringLiteral("Profile deleted"),
           .notDeleted = QStringLiteral("Profile not deleted: ")},
          std::move(notices), [this](const StoredProfiles<PrinterProfile>& stored) {
              update([&](auto& s) { stored.into(s); });
          }) {}

void PrinterSettingsCubit::close() {
    profiles_.close();
    TabCubit::close();
}

void PrinterSettingsCubit::load() {
    profiles_.load();
}

void PrinterSettingsCubit::loadInstalled() {
    launch(runInstalled());
}

QCoro::Task<> PrinterSettingsCubit::runInstalled() {
    std::vector<HardwareDevice> printers = co_await hardware_->getInstalledPrinters();
    update([&](PrinterTabState& s) { s.installed = std::move(printers); });
}

void PrinterSettingsCubit::save(const PrinterProfile& profile) {
    if (state().canEdit()) profiles_.save(profile);
}

void PrinterSettingsCubit::remove(const QString& id) {
    if (state().canEdit()) profiles_.remove(id);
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

void PrinterSettingsCubit::startScan(bool bluetooth) {
    update([](PrinterTabState& s) {
        s.scanStarted = true;
        s.found.reset();
    });
    launch(runScan(bluetooth, ++scanGeneration_));
}

QCoro::Task<> PrinterSettingsCubit::runScan(bool bluetooth, int generation) {
    PrinterListSink sink = [this, generation](const std::vector<HardwareDevice>& devices) {
        if (isClosed() || generation != scanGeneration_) return false;
        update([&](PrinterTabState& s) { s.found = devices; });
        return true;
    };
    if (bluetooth) {
        co_await hardware_->scanBluetoothDevices(std::move(sink));
    } else {
        co_await hardware_->scanNetworkPrinters(std::move(sink));
    }
}

void PrinterSettingsCubit::connect(const HardwareDevice& device) {
    launch([](std::shared_ptr<HardwareService> hw, HardwareDevice d) -> QCoro::Task<> {
        co_await hw->connect(std::move(d));
    }(hardware_, device));
}

}  // namespace kv
