/*
 * Wires up the tabs of one settings dialog: the constructor gives every cubit its services,
 * start() loads them and close() shuts them all. The tabs that post notices share one stream, so
 * closing that stream silences them together. The catalogue read for the scale push is also built
 * here, as a function that asks the repository anew on each call.
 */
#include "features/settings/presentation/bloc/settings_session.h"

#include <exception>
#include <limits>
#include <utility>

#include "core/di/service_locator.h"

namespace kv {

SettingsServices SettingsServices::fromServiceLocator() {
    ServiceLocator& locator = sl();
    return SettingsServices{.hardware = locator.get<HardwareService>(),
                            .store = locator.get<SecureStore>(),
                            .appSettings = locator.get<AppSettingsCubit>(),
                            .devices = locator.get<DeviceRepository>(),
                            .weighedProducts = weighedProductsOf(locator.get<PosRepository>()),
                            .clock = systemClock()};
}

ScaleSettingsCubit::WeighedProducts weighedProductsOf(std::shared_ptr<PosRepository> repository) {
    // Captured by value, so the returned function keeps the repository alive.
    return [repository] {
        std::vector<Product> products;
        std::exception_ptr error;
        // The watch delivers its first page at once; one page of every weighed product is all the
        // push needs.
        Subscription watch = repository->watchProducts(
            ProductQuery{.weighedOnly = true, .limit = std::numeric_limits<std::int64_t>::max()},
            [&](const ProductPage& page) { products = page.products; },
            [&](std::exception_ptr e) { error = e; });
        // The callbacks write to locals by reference, so the watch has to end before this call
        // returns.
        watch.cancel();
        // Rethrown here so the error reaches the caller; in ScaleSettingsCubit, runPush() turns it
        // into a notice.
        if (error) std::rethrow_exception(error);
        return products;
    };
}

SettingsSession::SettingsSession(SettingsServices services)
    : services_(std::move(services)), notices_(std::make_shared<SettingsNotices>()) {
    auto app = services_.appSettings;
    general_ = std::make_shared<GeneralSettingsCubit>(app, notices_);
    // The lambda reads the locale at each call, so a language changed while the dialog is open is
    // picked up. It holds the app settings itself, not this session.
    receipt_ = std::make_shared<ReceiptSettingsCubit>(
        services_.store, services_.hardware, [app] { return app->state().locale; }, services_.clock,
        notices_);
    printers_ = std::make_shared<PrinterSettingsCubit>(services_.hardware, notices_);
    scales_ = std::make_shared<ScaleSettingsCubit>(services_.hardware, services_.weighedProducts, notices_);
    terminal_ = std::make_shared<TerminalInfoCubit>(services_.devices);
}

// An explicit close() is followed by this one, so closing has to tolerate being repeated.
SettingsSession::~SettingsSession() {
    close();
}

void SettingsSession::start() {
    printers_->loadInstalled();
    printers_->load();
    scales_->load();
    receipt_->load();
    general_->load();
    terminal_->load();
}

void SettingsSession::close() {
    // Closed first, so anything a cubit posts while it shuts down is dropped.
    notices_->close();
    general_->close();
    receipt_->close();
    printers_->close();
    scales_->close();
    terminal_->close();
}

}  // namespace kv
