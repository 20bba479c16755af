#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "core/state/broadcast.h"
#include "features/documents/data/receipt_settings.h"

class QWidget;

namespace kv {

class HardwareService;
struct Order;

// The sales to print: called once with the function to call with each completed sale's order as it
// was stored; the subscription it gives back keeps that going until it goes. The composition root
// makes it of the selling screen's cart machine.
using CompletedSales = std::function<Subscription(std::function<void(const Order&)>)>;

// What printing after a sale takes from the terminal: the printer service, the receipt settings
// (loaded afresh for every receipt) and the interface language at the time of printing.
struct SalePrintServices {
    std::function<std::shared_ptr<HardwareService>()> hardware;
    std::function<ReceiptSettings()> loadSettings;
    std::function<QString()> language;

    // The locator's printer service and encrypted store, and AppSettings' language ("en" without it).
    static SalePrintServices fromServiceLocator();
};

// Prints the receipt of every completed sale, at once: for each sale it is told of, it loads the
// receipt settings and prints that order (printSaleReceipt: ESC/POS on the rolls and A5, the text when
// that fails, an A4 text on the document printer). The order is the one it was given, so the cart may
// go on meanwhile.
//
// It tells how the print went, as long as the panel it sits on is there: "Receipt printed
// successfully" (green, 4 s) only once the printer service has taken the receipt, or "Printing
// error: " and what happened (red, 10 s, with "Print again", which prints the same order anew) when
// the settings cannot be loaded or the text receipt cannot be printed; a failed ESC/POS job that the
// text replaced says nothing. Holds and failed checkouts print nothing (the cart panel tells of
// those). Printing never changes the cart or the stored order.
class SalePrintListener : public QObject {
    Q_OBJECT
public:
    // Lives as long as `panel` (its parent), whose window shows the notices.
    SalePrintListener(QWidget* panel, const CompletedSales& sales,
                      SalePrintServices services = SalePrintServices::fromServiceLocator());
    ~SalePrintListener() override;

    // Prints started and not yet ended (for tests).
    int printsUnderWay() const { return *underWay_; }

private:
    void onSale(const Order& order);

    QWidget* panel_;
    SalePrintServices services_;
    std::shared_ptr<int> underWay_ = std::make_shared<int>(0);
    Subscription subscription_;
};

}  // namespace kv
