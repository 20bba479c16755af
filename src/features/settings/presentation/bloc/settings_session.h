#pragma once

#include <functional>
#include <memory>

#include "core/settings/app_settings_cubit.h"
#include "core/time/clock.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/device/domain/device_repository.h"
#include "features/device/hardware/hardware_service.h"
#include "features/settings/presentation/bloc/general_settings_cubit.h"
#include "features/settings/presentation/bloc/printer_settings_cubit.h"
#include "features/settings/presentation/bloc/receipt_settings_cubit.h"
#include "features/settings/presentation/bloc/scale_settings_cubit.h"
#include "features/settings/presentation/bloc/settings_notice.h"
#include "features/settings/presentation/bloc/terminal_info_cubit.h"
#include "platform/secure_store.h"

namespace kv {

// What the settings dialog works with.
struct SettingsServices {
    std::shared_ptr<HardwareService> hardware;
    std::shared_ptr<SecureStore> store;  // the receipt settings
    std::shared_ptr<AppSettingsCubit> appSettings;
    std::shared_ptr<DeviceRepository> devices;
    ScaleSettingsCubit::WeighedProducts weighedProducts;
    std::shared_ptr<Clock> clock = systemClock();

    // The application's own, from the service locator.
    static SettingsServices fromServiceLocator();
};

// The weighed products of the catalogue, read once from the repository.
ScaleSettingsCubit::WeighedProducts weighedProductsOf(std::shared_ptr<PosRepository> repository);

// One opening of the settings dialog: the state of every tab, and the notices they post. Made
// when the dialog opens, closed when it closes; after that nothing it started shows anything.
class SettingsSession {
public:
    explicit SettingsSession(SettingsServices services);
    ~SettingsSession();
    SettingsSession(const SettingsSession&) = delete;
    SettingsSession& operator=(const SettingsSession&) = delete;

    // Loads every tab, in this order: installed printers (asked for, not awaited), printer
    // profiles, scale profiles, receipt settings, general choices, terminal record.
    void start();
    void close();

    GeneralSettingsCubit& general() const { return *general_; }
    ReceiptSettingsCubit& receipt() const { return *receipt_; }
    PrinterSettingsCubit& printers() const { return *printers_; }
    ScaleSettingsCubit& scales() const { return *scales_; }
    TerminalInfoCubit& terminal() const { return *terminal_; }
    SettingsNotices& notices() const { return *notices_; }
    const SettingsServices& services() const { return services_; }

private:
    SettingsServices services_;
    std::shared_ptr<SettingsNotices> notices_;
    std::shared_ptr<GeneralSettingsCubit> general_;
    std::shared_ptr<ReceiptSettingsCubit> receipt_;
    std::shared_ptr<PrinterSettingsCubit> printers_;
    std::shared_ptr<ScaleSettingsCubit> scales_;
    std::shared_ptr<TerminalInfoCubit> terminal_;
};

}  // namespace kv
