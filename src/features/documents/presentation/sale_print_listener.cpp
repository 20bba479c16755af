#include "features/documents/presentation/sale_print_listener.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <utility>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/ui/notice_queue.h"
#include "core/ui/theme.h"
#include "features/device/hardware/hardware_service.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "features/documents/domain/sale_receipt_print.h"
#include "platform/secure_store.h"

namespace kv {

namespace tk = ui::tokens;

namespace {

// One receipt, from loading the settings to the notice. Touches nothing of the listener: the panel
// may go (sign-out) while the printer works, and then the print ends without a word.
QCoro::Task<> printReceipt(QPointer<QWidget> panel, SalePrintServices services, Order order,
                           std::shared_ptr<int> underWay) {
    ++*underWay;
    std::exception_ptr failure;
    try {
        ReceiptSettings settings = services.loadSettings();
        // A copy: the order stays here for printing again.
        co_await printSaleReceipt(services.hardware(), order, std::move(settings), services.language());
    } catch (...) {
        failure = std::current_exception();
    }
    --*underWay;
    if (!panel) co_return;
    if (failure) {
        // What happened, and the same receipt again at a click (its settings read afresh then).
        const QString error = errorText(failure);
        ui::NoticeQueue::post(
            panel,
            {.ground = QColor::fromRgba(tk::tone::danger),
             .icon = "error_outline",
             .duration = std::chrono::seconds(10),
             .action = [panel, services, order, underWay] { printReceipt(panel, services, order, underWay); },
             // In the language shown when it shows, also when the language changes while it waits.
             .translate =
                 [error](ui::Notice& n) {
                     //% "Printing error: %1"
                     n.text = kv::tr("printing_error_notice").arg(error);
                     n.actionText = kv::tr("print_again");
                 },
             // A signed-out cashier's receipt is not offered to the next one.
             .owner = panel});
    } else {
        ui::NoticeQueue::post(panel, {.ground = QColor::fromRgba(tk::tone::success),
                                      .icon = "print",
                                      .duration = std::chrono::seconds(4),
                                      .translate = [](ui::Notice& n) {
                                          //% "Receipt printed successfully"
                                          n.text = kv::tr("receipt_printed_notice");
                                      }});
    }
}

}  // namespace

SalePrintServices SalePrintServices::fromServiceLocator() {
    return SalePrintServices{
        .hardware = [] { return sl().get<HardwareService>(); },
        .loadSettings = [] { return ReceiptSettingsStorage(sl().get<SecureStore>()).load(); },
        .language =
            [] {
                if (!sl().isRegistered<AppSettings>()) return QStringLiteral("en");
                return sl().get<AppSettings>()->locale();
            },
    };
}

SalePrintListener::SalePrintListener(QWidget* panel, const CompletedSales& sales, SalePrintServices services)
    : QObject(panel), panel_(panel), services_(std::move(services)) {
    setObjectName(QStringLiteral("salePrintListener"));
    subscription_ = sales([this](const Order& order) { onSale(order); });
}

SalePrintListener::~SalePrintListener() = default;

void SalePrintListener::onSale(const Order& order) {
    printReceipt(panel_, services_, order, underWay_);
}

}  // namespace kv
