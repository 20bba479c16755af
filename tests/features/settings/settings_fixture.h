#pragma once

// What the settings tests share: the real hardware service over an in-memory store (printing
// through a private CUPS scheduler, scales on loopback with short time limits), the application
// settings, a stored terminal record and a catalogue of weighed products.
#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <optional>
#include <vector>

#include "fake_clock.h"
#include "fake_device.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "features/settings/presentation/bloc/settings_session.h"
#include "memory_secure_store.h"
#include "platform/printing/cups_printing_system.h"
#include "private_cupsd.h"
#include "test_env.h"

namespace kv::test {

using namespace std::chrono_literals;

inline ScaleTimings quickScaleTimings() {
    ScaleTimings t;
    t.weightConnect = 2000ms;
    t.weightSilence = 300ms;
    t.pushConnect = 2000ms;
    t.casReplySilence = 150ms;
    t.xmlReplySilence = 150ms;
    t.rawLabelPause = 1ms;
    t.casReadConnect = 2000ms;
    t.casReadSilence = 25ms;
    t.xmlReadConnect = 2000ms;
    t.xmlReadSilence = 300ms;
    t.rawReadConnect = 2000ms;
    t.rawReadSilence = 200ms;
    return t;
}

class StoredTerminal final : public DeviceRepository {
public:
    std::optional<Terminal> terminal;
    std::optional<Terminal> getLocalTerminal() override { return terminal; }
};

inline Product weighedProduct(std::int64_t id, const char* name, double price) {
    return Product{
        .id = id, .name = Json{{"en", name}}, .sku = QString::number(id), .price = price, .isWeighed = true};
}

// A network scale profile for a fake device.
inline ScaleProfile scaleAt(const FakeDevice& device, QString id = "deli", QString label = "Deli") {
    return ScaleProfile{.id = std::move(id),
                        .label = std::move(label),
                        .connectionMode = ScaleConnectionMode::networkTcp,
                        .address = device.host(),
                        .port = device.port()};
}

// The services of one settings dialog. The CUPS scheduler is shared by the tests of one program.
struct SettingsWorld {
    static PrivateCupsd& cupsd() {
        static PrivateCupsd* scheduler = new PrivateCupsd;  // lives until the program ends
        return *scheduler;
    }

    TempHome home;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<HardwareServiceImpl> hardware = std::make_shared<HardwareServiceImpl>(
        store, HardwareParts{.printing = std::make_shared<CupsPrintingSystem>(cupsd().server()),
                             .scales = quickScaleTimings()});
    std::shared_ptr<AppSettingsCubit> appSettings = std::make_shared<AppSettingsCubit>(store, home.path());
    std::shared_ptr<StoredTerminal> terminal = std::make_shared<StoredTerminal>();
    std::vector<Product> catalogue;
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 7), QTime(9, 5), Qt::LocalTime));
    int queues = 0;

    SettingsServices services() {
        return SettingsServices{.hardware = hardware,
                                .store = store,
                                .appSettings = appSettings,
                                .devices = terminal,
                                .weighedProducts = [this] { return catalogue; },
                                .clock = clock};
    }

    // A raw queue of the private scheduler that delivers to `printer`.
    QString queueFor(const FakeDevice& printer) {
        const QString name =
            QStringLiteral("kv_settings_queue_%1_%2").arg(QCoreApplication::applicationPid()).arg(++queues);
        cupsd().addRawQueue(name, QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()));
        return name;
    }
};

}  // namespace kv::test
