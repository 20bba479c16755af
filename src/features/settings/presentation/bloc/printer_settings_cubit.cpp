#include "features/settings/presentation/bloc/printer_settings_cubit.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/errors/error_helpers.h"

namespace kv {

// Profiles have no equality of their own: they are equal when they store the same.
bool PrinterTabState::operator==(const PrinterTabState& o) const {
    const auto same = [](const PrinterProfile& x, const PrinterProfile& y) {
        return x.toJson() == y.toJson();
    };
    return status == o.status && loadError == o.loadError &&
           std::equal(profiles.begin(), profiles.end(), o.profiles.begin(), o.profiles.end(), same) &&
           installed == o.installed && scanStarted == o.scanStarted && found == o.found;
}

PrinterSettingsCubit::PrinterSettingsCubit(std::shared_ptr<HardwareService> hardware,
                                           std::shared_ptr<SettingsNotices> notices)
    : Cubit(PrinterTabState{}), hardware_(std::move(hardware)), notices_(std::move(notices)) {
    // The profile store is read and written in place: each call ends before the machine goes on.
    list_ = std::make_shared<PrinterProfileList>(ListFunctions<PrinterProfile, QString>{
        .load = [hw = hardware_]() -> QCoro::Task<std::vector<PrinterProfile>> {
            co_return hw->getProfiles();
        },
        .remove = [hw = hardware_](QString id) -> QCoro::Task<WriteResult> {
            hw->deleteProfile(id);
            co_return WriteResult::done;
        },
        .key = [](const PrinterProfile& p) { return p.id; },
    });
    listed_ = list_->listen([this](const PrinterProfileList::State& listed) {
        PrinterTabState next = state();
        next.status = listed.status == ListStatus::loaded   ? LoadStatus::ready
                      : listed.status == ListStatus::failed ? LoadStatus::failed
                                                            : LoadStatus::loading;
        next.loadError = listed.problem ? listed.problem->message : QString();
        next.profiles = listed.status == ListStatus::failed ? std::vector<PrinterProfile>{} : *listed.records;
        emit(std::move(next));
    });
    outcomes_ = list_->outcomes().listen([this](const ListOutcome& o) {
        const bool removed = o.action == ListAction::remove;
        if (o.kind == ListOutcome::Kind::failed) {
            notices_->post(SettingsNotice::error(
                (removed ? QStringLiteral("Profile not deleted: ") : QStringLiteral("Profile not saved: ")) +
                o.message));
        } else {
            notices_->post(
                SettingsNotice::saved(removed ? QStringLiteral("Profile deleted")
                                              : QStringLiteral("Profile \"%1\" saved").arg(savedLabel_)));
        }
    });
}

void PrinterSettingsCubit::close() {
    list_->close();
    Cubit::close();
}

void PrinterSettingsCubit::load() {
    list_->add(ReloadList{});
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
    if (!state().canEdit()) return;
    savedLabel_ = profile.label;
    list_->add(WriteRecord{.write = [hw = hardware_, profile]() -> QCoro::Task<WriteResult> {
        hw->saveProfile(profile);
        co_return WriteResult::done;
    }});
}

void PrinterSettingsCubit::remove(const QString& id) {
    if (state().canEdit()) list_->add(DeleteRecord<QString>{id});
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
    launch([](std::shared_ptr<HardwareService> hw, HardwareDevice d) -> QCoro::Task<> {
        co_await hw->connect(std::move(d));
    }(hardware_, device));
}

}  // namespace kv
