// Writes made while the demo back office is down, with screenshots for review.
//
// Runs the terminal application as it starts for real against the demo back office served on
// 127.0.0.1 (see demo_terminal.h). The branch manager signs in and opens the register; the back
// office stops listening; a product's price is changed in the product editor, a product is created
// there, and a cart is saved as a quote; the back office listens again on the same port, and the
// tool waits until the terminal has sent the writes on its own, then checks that each arrived once.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/offline_shots OUT_DIR
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/shell/main_window.h"
#include "core/di/service_locator.h"
#include "core/offline/offline_queue_service.h"
#include "core/ui/notice_queue.h"
#include "core/ui/search_field.h"
#include "demo_terminal.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"
#include "features/catalog/backoffice/ui/product_edit_dialog.h"
#include "features/catalog/domain/customer_repository.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/sales/presentation/quote_preview/quote_preview_dialog.h"
#include "features/sales/presentation/tabs/quotes_tab.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "panel_shots.h"

using namespace kv;
using namespace kv::demo;

namespace {

struct Shots {
    MainWindow& window;
    QString dir;

    void shoot(const QString& name) { shootWindow(window, dir + QStringLiteral("/%1.png").arg(name)); }

    // The notice shown now, or an empty text.
    QString notice() {
        const ui::Notice* current = ui::NoticeQueue::of(&window).current();
        return current ? current->text : QString();
    }

    ManagementPanel* openPanel() {
        QTest::mouseClick(window.findChild<PosSidebar*>()->button(RailAction::management), Qt::LeftButton);
        return waitForChild<ManagementPanel>(&window, "the panel opens");
    }

    template <class Tab>
    Tab* open(ManagementPanel& panel, const char* key) {
        panel.switchTab(QString::fromLatin1(key));
        Tab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<Tab*>(panel.tab())) != nullptr; }), key);
        return tab;
    }

    void closePanel(ManagementPanel* panel) {
        QPointer<ManagementPanel> open(panel);
        panel->close();
        require(waitFor([&] { return open.isNull() || !open->isVisible(); }), "the panel closes");
    }
};

// What the rows of the products tab say of the product with this SKU: its price and status.
QString productRow(const ProductsTab& tab, const QString& sku) {
    for (int row = 0; row < tab.model().rowCount(); ++row) {
        if (tab.model().record(row).sku != sku) continue;
        return tab.model().index(row, 3).data().toString() + QStringLiteral(" / ") +
               tab.model().index(row, 6).data().toString();
    }
    return QStringLiteral("<not listed>");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("offline_shots");
    QDir().mkpath(dir);
    DemoTerminal terminal;
    fake::FakeBackOffice& server = terminal.server();
    MainWindow window;
    terminal.start(window);
    Shots shots{window, dir};

    signInAs(window, QStringLiteral("Karim Tazi"), "3333");
    openRegisterFromLockedRow(window);
    auto* cart = window.findChild<CartSidebar*>();
    std::vector<Product> products;
    auto watch = sl().get<PosRepository>()->watchProducts(
        {}, [&](const ProductPage& page) { products = page.products; });
    require(waitFor([&] { return products.size() > 3; }), "the catalogue is pulled");
    require(waitFor([&] { return !sl().get<CustomerRepository>()->getAllCustomers().empty(); }),
            "the customers are pulled");
    Product priced = products.front();
    for (const Product& p : products) {
        if (!p.isWeighed && p.variants.empty()) priced = p;
    }
    const std::size_t quotesBefore = server.shop().collection("quotes").size();
    const std::size_t productsBefore = server.shop().collection("products").size();
    out() << "product " << priced.sku << " at " << priced.price << " on the back office" << Qt::endl;

    // The back office stops answering: nothing listens on its port any more.
    const quint16 port = server.port();
    // The back office stops: it listens no more, and the connections it had open are cut.
    for (QTcpServer* listening : server.servers()) {
        listening->close();
        for (QTcpSocket* connection : listening->findChildren<QTcpSocket*>()) connection->abort();
    }
    for (QTcpSocket* connection : server.findChildren<QTcpSocket*>()) connection->abort();
    waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 10000);
    out() << "back office stopped" << Qt::endl;

    ManagementPanel* panel = shots.openPanel();
    auto* tab = shots.open<ProductsTab>(*panel, "products");
    require(waitFor([&] { return tab->hasPage(); }), "the products are listed");
    tab->edit(priced);
    auto* editor = waitForChild<ProductEditDialog>(&window, "the product editor opens");
    auto* price = editor->findChild<QLineEdit*>(QStringLiteral("sellingTtc"));
    require(price != nullptr, "the editor has the price");
    price->selectAll();
    QTest::keyClicks(price, "7.75");
    require(editor->save(), "the editor takes the price");
    require(waitFor([&] { return !shots.notice().isEmpty(); }), "a notice says what became of the edit");
    out() << "  edit: " << shots.notice() << Qt::endl;
    shots.shoot(QStringLiteral("01_price_saved_offline"));
    require(waitFor([&] { return productRow(*tab, priced.sku).endsWith(QLatin1String("WAITING")); }),
            "the products tab marks the edit as waiting");
    out() << "  row: " << productRow(*tab, priced.sku) << Qt::endl;

    openProductEditor(panel, sl().get<PosRepository>(), std::nullopt);
    auto* creator = waitForChild<ProductEditDialog>(&window, "the product editor opens on a new product");
    QTest::keyClicks(creator->findChild<QLineEdit*>(QStringLiteral("name_en")), "Saffron threads");
    QTest::keyClicks(creator->findChild<QLineEdit*>(QStringLiteral("sku")), "SAF-OFF");
    auto* newPrice = creator->findChild<QLineEdit*>(QStringLiteral("sellingTtc"));
    newPrice->selectAll();  // a new product's price starts at 0.00
    QTest::keyClicks(newPrice, "12.50");
    require(creator->save(), "the editor takes the new product");
    require(waitFor([&] {
                return productRow(*tab, QStringLiteral("SAF-OFF")).endsWith(QLatin1String("WAITING"));
            }),
            "the product made offline is listed as waiting");
    out() << "  new product row: " << productRow(*tab, QStringLiteral("SAF-OFF")) << " counter "
          << tab->counterText(0) << Qt::endl;
    shots.shoot(QStringLiteral("02_products_waiting"));
    shots.closePanel(panel);

    cart->cart()->add(AddProduct{products.front(), std::nullopt, 2, std::nullopt});
    cart->cart()->add(SelectCustomer{sl().get<CustomerRepository>()->getAllCustomers().front()});
    settle();
    QTest::mouseClick(cart->quoteButton(), Qt::LeftButton);
    auto* preview = waitForChild<QuotePreviewDialog>(&window, "the quote preview opens");
    QTest::mouseClick(preview->confirmButton(), Qt::LeftButton);
    require(waitFor([&] { return cart->cart()->state().items.empty(); }), "the cart is saved as a quote");
    waitFor([&] { return !shots.notice().isEmpty(); }, 3000);
    out() << "  quote: " << shots.notice() << Qt::endl;
    shots.shoot(QStringLiteral("03_quote_saved_offline"));

    panel = shots.openPanel();
    auto* quotes = shots.open<QuotesTab>(*panel, "quotes");
    require(waitFor([&] { return quotes->model().rowCount() > 0; }), "the quotes are listed");
    shots.shoot(QStringLiteral("04_quotes_waiting"));
    out() << "writes waiting: " << sl().get<OfflineQueueService>()->waitingCount() << Qt::endl;

    // The back office answers again on the same port; the terminal sends what waits by itself.
    for (QTcpServer* listening : server.servers()) listening->listen(QHostAddress::LocalHost, port);
    out() << "back office started again" << Qt::endl;
    const auto sent = [&] {
        const Json* product = server.shop().find("products", priced.id);
        return product && product->value("price", 0.0) == 7.75 &&
               server.shop().collection("quotes").size() > quotesBefore &&
               server.shop().collection("products").size() > productsBefore;
    };
    require(waitFor(sent, 120000), "the writes reach the back office");
    waitFor([&] { return !shots.notice().isEmpty(); }, 5000);
    out() << "  sent: " << shots.notice() << Qt::endl;
    shots.shoot(QStringLiteral("05_sent"));
    require(waitFor([&] { return sl().get<OfflineQueueService>()->length() == 0; }), "the queue is empty");
    shots.shoot(QStringLiteral("06_quotes_after"));
    auto* after = shots.open<ProductsTab>(*panel, "products");
    // Stored last, it is on the last page: the search finds it.
    QTest::keyClicks(panel->searchField(), "SAF-OFF");
    require(waitFor([&] {
                const QString row = productRow(*after, QStringLiteral("SAF-OFF"));
                return row != QLatin1String("<not listed>") && !row.endsWith(QLatin1String("WAITING"));
            }),
            "the product made offline is listed as the server keeps it");
    out() << "  rows after: " << productRow(*after, priced.sku) << "; "
          << productRow(*after, QStringLiteral("SAF-OFF")) << " counter " << after->counterText(0)
          << Qt::endl;
    shots.shoot(QStringLiteral("07_products_after"));

    int saffron = 0;
    double saffronPrice = 0;
    for (const Json& p : server.shop().collection("products")) {
        if (p.value("sku", "") != "SAF-OFF") continue;
        ++saffron;
        saffronPrice = p.value("price", 0.0);
    }
    out() << "on the back office: price " << server.shop().find("products", priced.id)->value("price", 0.0)
          << ", quotes " << quotesBefore << " -> " << server.shop().collection("quotes").size()
          << ", products named SAF-OFF " << saffron << Qt::endl;
    require(server.shop().collection("quotes").size() == quotesBefore + 1, "the quote arrived once");
    require(saffron == 1, "the product arrived once");
    require(saffronPrice == 12.5, "the product arrived at the price it was made with");
    out() << "done" << Qt::endl;
    return 0;
}
