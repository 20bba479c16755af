// Walks through the settings dialog over the demo shop and takes screenshots for review:
// every tab in English and in Arabic, the preview, the editors and the PLU list; on the way it
// chooses the receipt printer among the queues of a private CUPS scheduler, prints a test receipt
// there (a loopback listener stands in for the printer), pushes the demo's weighed products to a
// loopback scale, and switches the language to Arabic and back.
//
//   settings_shots OUT_DIR [WIDTHxHEIGHT]   (offscreen, or under xvfb-run for the real window system;
//                                           the window 1366x768 unless given)
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

#include "core/settings/app_settings_cubit.h"
#include "core/ui/notice_queue.h"
#include "demo_shop.h"
#include "fake_device.h"
#include "features/device/data/terminal_dto.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "features/settings/presentation/general_tab.h"
#include "features/settings/presentation/printers_tab.h"
#include "features/settings/presentation/receipt_tab.h"
#include "features/settings/presentation/scale_tab.h"
#include "features/settings/presentation/settings_dialog.h"
#include "memory_secure_store.h"
#include "platform/printing/cups_printing_system.h"
#include "private_cupsd.h"
#include "test_env.h"

using namespace kv;

namespace {

QTextStream out(stdout);

class StoredTerminal final : public DeviceRepository {
public:
    std::optional<Terminal> terminal;
    std::optional<Terminal> getLocalTerminal() override { return terminal; }
};

void settle(int rounds = 24) {
    for (int i = 0; i < rounds; ++i) QTest::qWait(25);
}

// The window as it shows, with every top-level window over it.
QImage composite(QWidget* main) {
    QImage shot(main->size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::black);
    QPainter p(&shot);
    p.drawPixmap(0, 0, main->grab());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == main || !w->isVisible()) continue;
        p.drawPixmap(w->geometry().topLeft() - main->geometry().topLeft(), w->grab());
    }
    return shot;
}

// Scrolls a tab to its last card.
void scrollToEnd(QWidget* tab) {
    if (auto* scroll = tab->findChild<QScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
}

bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    return test::spinUntil(done, ms);
}

std::vector<Product> weighedProducts(const fake::DemoShop& shop) {
    std::vector<Product> products;
    for (const Json& p : shop.data.at("products")) {
        if (!p.value("is_weighed", false)) continue;
        products.push_back(Product{.id = p.at("id").get<std::int64_t>(),
                                   .name = p.at("name"),
                                   .sku = QString::fromStdString(p.at("sku").get<std::string>()),
                                   .categoryId = p.at("category_id").get<std::int64_t>(),
                                   .price = p.at("price").get<double>(),
                                   .isWeighed = true});
    }
    return products;
}

// Follows the application settings as the root view does: language, direction, texts.
void applyLanguage(const QString& language) {
    QLocale::setDefault(QLocale(language));
    QGuiApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    QEvent change(QEvent::LanguageChange);
    for (QWidget* w : QApplication::allWidgets()) QCoreApplication::sendEvent(w, &change);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(dir);
    test::TempHome home;
    bool ok = true;
    auto check = [&](bool condition, const char* what) {
        out << (condition ? "ok    " : "FAILED") << "  " << what << Qt::endl;
        ok = ok && condition;
    };

    // The demo shop: its terminal record and its weighed products.
    const fake::DemoShop shop = fake::DemoShop::demo();
    auto terminal = std::make_shared<StoredTerminal>();
    terminal->terminal = TerminalDto::fromJson(shop.terminal).toDomain();

    // A private print system with one receipt printer: a raw queue to a listener on loopback.
    test::PrivateCupsd cupsd;
    if (!cupsd.running()) {
        out << "no private CUPS scheduler: " << cupsd.error() << Qt::endl;
        return 1;
    }
    test::FakeDevice printer;
    const QString queue = QStringLiteral("Atlas_Receipt_TM20");
    cupsd.addRawQueue(queue, QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()));
    test::FakeDevice office;
    cupsd.addRawQueue(QStringLiteral("Office_LaserJet"),
                      QStringLiteral("socket://127.0.0.1:%1").arg(office.port()));
    cupsd.admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Office_LaserJet")});

    // A CAS scale on loopback that takes every record but one.
    const std::vector<Product> catalogue = weighedProducts(shop);
    test::FakeDevice scale;
    scale.otherwise({"\x06\r\n"});
    if (catalogue.size() > 1) scale.on("W,PLU," + QByteArray::number(catalogue[1].id) + ",", {"NAK\r\n"});

    // A label scale that answers the enquiry with its PLU table.
    test::FakeDevice labels;
    labels.setRequestEnd(QByteArray(1, '\x05'));
    labels.on(QByteArray(1, '\x05'), {"1,Tomatoes,12.50\r\n2,Bananas,14.00\r\n12,Olives noires,45.00\r\n"
                                      "112,Fromage frais,89.90\r\n1205,Dattes Medjool,120.00\r\n",
                                      true});

    auto store = std::make_shared<test::MemorySecureStore>();
    auto hardware = std::make_shared<HardwareServiceImpl>(
        store, HardwareParts{.printing = std::make_shared<CupsPrintingSystem>(cupsd.server())});
    hardware->saveScaleProfile(ScaleProfile{.id = "deli",
                                            .label = "Deli Counter",
                                            .connectionMode = ScaleConnectionMode::networkTcp,
                                            .address = scale.host(),
                                            .port = scale.port()});
    hardware->saveScaleProfile(ScaleProfile{.id = "produce",
                                            .label = "Produce",
                                            .connectionMode = ScaleConnectionMode::networkTcp,
                                            .address = labels.host(),
                                            .port = labels.port(),
                                            .protocol = ScaleProtocol::rawLabel});
    store->entries["receipt_merchant_name"] = QStringLiteral("Atlas Market");
    store->entries["receipt_merchant_email"] = QStringLiteral("contact@atlasmarket.example");
    store->entries["receipt_merchant_tax_id"] = QStringLiteral("001234567890123");
    auto appSettings = std::make_shared<AppSettingsCubit>(store, home.path());
    appSettings->load();
    Subscription language = appSettings->listen([](const AppSettingsState& s) { applyLanguage(s.locale); });

    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.setStyleSheet(QStringLiteral("#window { background: #E2E8F0; }"));
    QSize size(1366, 768);
    if (argc > 2) {
        const QStringList parts = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
        if (parts.size() == 2) size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    window.setGeometry(QRect(QPoint(0, 0), size));
    window.show();
    auto* dialog =
        new SettingsDialog(&window, SettingsServices{.hardware = hardware,
                                                     .store = store,
                                                     .appSettings = appSettings,
                                                     .devices = terminal,
                                                     .weighedProducts = [catalogue] { return catalogue; },
                                                     .clock = systemClock()});
    dialog->open();
    settle();
    auto shoot = [&](const QString& name) {
        settle();
        composite(&window).save(dir + "/" + name + ".png");
    };
    auto everyTab = [&](const QString& language) {
        for (int i = 0; i < 7; ++i) {
            dialog->selectTab(i);
            shoot(QStringLiteral("%1_%2_%3").arg(language).arg(i).arg(dialog->tabKeys()[i]));
        }
    };

    everyTab("en");

    // Choose the receipt printer among the installed queues.
    dialog->selectTab(2);
    PrintersTab* printers = dialog->printersTab();
    QTest::mouseClick(printers->profileRows()[0]->findChild<QAbstractButton*>("edit"), Qt::LeftButton);
    PrinterProfileEditor* editor = printers->openEditor();
    check(waitFor([&] { return !editor->printerRows().empty(); }), "the editor lists the CUPS queues");
    for (QAbstractButton* row : editor->printerRows())
        if (row->text() == queue) QTest::mouseClick(row, Qt::LeftButton);
    shoot("en_printer_editor");
    QTest::mouseClick(editor->primaryButton(), Qt::LeftButton);
    check(store->entries["preferred_printer_id"] == queue, "the receipt printer is the chosen queue");
    shoot("en_printers_saved");

    // Test print from the receipt tab: an ESC/POS job reaches the printer.
    dialog->selectTab(1);
    QTest::mouseClick(dialog->receiptTab()->testPrintButton(), Qt::LeftButton);
    check(waitFor([&] { return printer.received().contains("Chips"); }),
          "the test receipt reached the printer");
    out << "        " << printer.received().size() << " bytes of ESC/POS at the receipt printer" << Qt::endl;
    shoot("en_test_printed");
    QTest::mouseClick(dialog->receiptTab()->previewButton(), Qt::LeftButton);
    shoot("en_receipt_preview");
    dialog->receiptTab()->openPreview()->reject();

    // Scales: the editor, a push with one refused record, the PLU list.
    dialog->selectTab(4);
    QTest::mouseClick(dialog->scaleTab()->addButton(), Qt::LeftButton);
    shoot("en_scale_editor");
    dialog->scaleTab()->openEditor()->reject();
    ui::NoticeQueue::of(&window).clear();
    QTest::mouseClick(dialog->scaleTab()->pluRows()[0]->findChild<QAbstractButton*>("push"), Qt::LeftButton);
    check(waitFor([&] { return !dialog->session().scales().state().isBusy("deli"); }), "the push ended");
    check(ui::NoticeQueue::of(&window).current() &&
              ui::NoticeQueue::of(&window).current()->text.contains("1 failed \u2014 check scale connection"),
          "the push warns of the refused record");
    scrollToEnd(dialog->scaleTab());
    shoot("en_scale_pushed");
    QTest::mouseClick(dialog->scaleTab()->pluRows()[1]->findChild<QAbstractButton*>("import"),
                      Qt::LeftButton);
    check(waitFor([&] { return dialog->scaleTab()->openPluList() != nullptr; }),
          "the PLU list opens on the records read");
    shoot("en_plu_list");
    QTest::keyClicks(dialog->scaleTab()->openPluList()->searchField(), "12");
    shoot("en_plu_list_search");
    dialog->scaleTab()->openPluList()->reject();
    dialog->scaleTab()->showEditor(dialog->session().scales().state().profiles[1]);
    shoot("en_scale_editor_network");
    dialog->scaleTab()->openEditor()->reject();

    // Arabic: chosen and saved on the general tab; the whole window turns right to left.
    dialog->selectTab(0);
    QTest::mouseClick(dialog->generalTab()->languageChip(2), Qt::LeftButton);
    QTest::mouseClick(dialog->generalTab()->saveButton(), Qt::LeftButton);
    check(QGuiApplication::layoutDirection() == Qt::RightToLeft, "Arabic lays the window out right to left");
    shoot("ar_general_saved");
    everyTab("ar");
    dialog->selectTab(4);
    scrollToEnd(dialog->scaleTab());
    shoot("ar_4_scale_plu");
    // The printer and scale editors in a language (their chips are the longest texts).
    const auto shootEditors = [&](const QString& language) {
        dialog->selectTab(2);
        QTest::mouseClick(dialog->printersTab()->profileRows()[0]->findChild<QAbstractButton*>("edit"),
                          Qt::LeftButton);
        shoot(language + "_printer_editor");
        dialog->printersTab()->openEditor()->reject();
        dialog->selectTab(4);
        dialog->scaleTab()->showEditor(std::nullopt);
        shoot(language + "_scale_editor");
        dialog->scaleTab()->openEditor()->reject();
    };
    shootEditors("ar");
    dialog->selectTab(1);
    QTest::mouseClick(dialog->receiptTab()->previewButton(), Qt::LeftButton);
    shoot("ar_receipt_preview");
    dialog->receiptTab()->openPreview()->reject();

    // French, left to right again: every tab and the editors.
    dialog->selectTab(0);
    QTest::mouseClick(dialog->generalTab()->languageChip(1), Qt::LeftButton);
    QTest::mouseClick(dialog->generalTab()->saveButton(), Qt::LeftButton);
    check(QGuiApplication::layoutDirection() == Qt::LeftToRight, "French lays the window out left to right");
    everyTab("fr");
    shootEditors("fr");

    // And back to English.
    dialog->selectTab(0);
    QTest::mouseClick(dialog->generalTab()->languageChip(0), Qt::LeftButton);
    QTest::mouseClick(dialog->generalTab()->saveButton(), Qt::LeftButton);
    check(QGuiApplication::layoutDirection() == Qt::LeftToRight && dialog->headerTitle() == "General",
          "back in English, left to right");
    shoot("en_back");

    // A smaller window shrinks the dialog.
    window.setGeometry(QRect(0, 0, 1024, 600));
    dialog->selectTab(1);
    shoot("en_receipt_1024x600");
    dialog->done(ui::Dialog::Rejected);
    settle();
    return ok ? 0 : 1;
}
