// The purchases tab and the purchase order detail dialog over the demo shop's back office: the
// figures and pills, search and filter, the actions each order offers, the asked-for cancel, and
// receiving and paying from the dialog, online and offline.
#include <QAbstractButton>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QLabel>

#include "../purchases_fixture.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/money/money.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/drop_down.h"
#include "core/ui/filter_pills.h"
#include "core/ui/icon.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/stat_row.h"
#include "core/ui/text_field.h"
#include "core/ui/toggle.h"
#include "drawn_texts.h"
#include "fake_clock.h"
#include "features/purchases/data/purchase_order_paths.h"
#include "features/purchases/presentation/widgets/purchase_action_dialogs.h"
#include "features/purchases/presentation/widgets/purchase_order_detail_dialog.h"
#include "features/purchases/presentation/widgets/purchase_order_editor.h"
#include "features/purchases/presentation/widgets/purchases_tab.h"
#include "till_screens.h"
#include "widget_images.h"

using namespace kv;

namespace {

class PurchasesScreensTest : public test::PurchasesFixture {
protected:
    QWidget window;
    std::shared_ptr<PurchaseOrderBloc> bloc;
    PurchasesTab* tab = nullptr;

    PurchasesContext context{
        .formatPrice = MoneyFormat::fixed({}),
        .view = [](QWidget*, const PurchaseOrder&, std::shared_ptr<PurchaseOrderBloc>) {},
        .edit = [](QWidget*, std::optional<PurchaseOrder>, std::function<void()>) {}};

    void SetUp() override {
        PurchasesFixture::SetUp();
        window.resize(1280, 760);
        window.show();
        bloc = std::make_shared<PurchaseOrderBloc>(orders);
        tab = new PurchasesTab(bloc, context, &window);
        tab->resize(1200, 700);
        tab->show();
        bloc->add(LoadPurchaseOrders{});
        ASSERT_TRUE(test::spinUntil([&] { return tab->model().rowCount() == 7; }));
    }
    void TearDown() override { bloc->close(); }

    // Waits until a tab shows the rows of its list, search and status (worked out off this thread).
    static void settle(const PurchasesTab* shown) {
        EXPECT_TRUE(test::spinUntil([&] { return !shown->isWorking(); }));
    }

    QStringList actionsOf(const QString& status) {
        for (int row = 0; row < tab->model().rowCount(); ++row) {
            if (tab->model().record(row).status != status) continue;
            const auto index = tab->model().index(row, tab->model().columnCount() - 1);
            QStringList keys;
            for (const QVariant& a : index.data(cellRole::actions).toList())
                keys << a.toMap()["key"].toString();
            return keys;
        }
        return {};
    }
    // A tab over the machine whose orders open in the detail dialog as the terminal opens them;
    // `detail` is set to the dialog opened last.
    PurchasesTab* tabOpeningDetails(PurchaseOrderDetailDialog*& detail) {
        PurchasesContext viewing = context;
        viewing.view = [&detail](QWidget* host, const PurchaseOrder& order,
                                 std::shared_ptr<PurchaseOrderBloc> machine) {
            detail = PurchaseOrderDetailDialog::open(
                host, order,
                {.machine = std::move(machine), .formatPrice = MoneyFormat::fixed({}), .print = {}});
        };
        auto* shown = new PurchasesTab(bloc, viewing, &window);
        settle(shown);
        return shown;
    }
    static std::optional<PurchaseOrder> rowOf(const PurchasesTab* shown, const QString& id) {
        for (const auto& o : *shown->model().records())
            if (o.id == id) return o;
        return std::nullopt;
    }
    PurchaseOrderDetailDialog* openDetail(const PurchaseOrder& order) {
        auto* dialog = new PurchaseOrderDetailDialog(
            &window, order, {.machine = bloc, .formatPrice = MoneyFormat::fixed({}), .print = {}});
        dialog->ui::Dialog::open();
        return dialog;
    }
    // The editor's services over a patient client: these tests are about what is saved, not about a
    // slow reply under load.
    PurchaseOrderEditor::Hooks patientHooks() {
        const auto patient = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
        return {.orders = std::make_shared<PurchaseOrderRepository>(CollectionCore::Collaborators{
                    .client = patient, .queue = queue, .clock = clock, .copy = {}}),
                .suppliers = std::make_shared<SupplierRepository>(patient),
                .catalog = nullptr,
                .language = "en",
                .formatPrice = MoneyFormat::fixed({})};
    }
    // Clicks Save and waits for the editor to close: a dialog that closes deletes itself soon after,
    // so what it said is taken as it closes, never read from it afterwards.
    struct Closed {
        bool saved = false;
        QString message;
    };
    static Closed saveAndWait(PurchaseOrderEditor* editor) {
        const auto closed = std::make_shared<std::optional<Closed>>();
        QObject::connect(editor, &ui::Dialog::finished, editor, [closed, editor] {
            *closed = Closed{editor->saved(), editor->lastMessage()};
        });
        editor->saveButton()->click();
        test::spinUntil([&] { return closed->has_value(); });
        return closed->value_or(Closed{});
    }
    static Product tea() {
        Product tea;
        tea.id = 101;
        tea.name = Json{{"en", "Tea"}};
        tea.sku = "TEA";
        tea.taxRate = 20;
        return tea;
    }
    QString supplierId() {
        return QString::fromStdString(server.shop().collection("suppliers")[1]["id"].get<std::string>());
    }
    QStringList notices() {
        auto& queue = ui::NoticeQueue::of(&window);
        QStringList all;
        if (const ui::Notice* n = queue.current()) all << n->text;
        return all + queue.waiting();
    }
    PurchaseOrder orderOf(const char* status) {
        for (const auto& o : *tab->model().records())
            if (o.status == status) return o;
        throw std::runtime_error("no such order");
    }
};

}  // namespace

TEST_F(PurchasesScreensTest, FiguresAndPillsCountEveryOrderWhateverIsShown) {
    EXPECT_EQ(tab->figures()->value(0), "7");
    EXPECT_EQ(tab->figures()->value(1), "1");  // draft
    EXPECT_EQ(tab->figures()->value(2), "1");  // received
    EXPECT_EQ(tab->pills()->pillText("pending").contains("(1)"), true);

    tab->setSearchText("no such order");
    settle(tab);
    EXPECT_EQ(tab->shownRows(), 0);
    EXPECT_EQ(tab->figures()->value(0), "7");
    tab->setSearchText("");
    tab->pills()->pill("received")->click();
    settle(tab);
    EXPECT_EQ(tab->shownRows(), 1);
    tab->pills()->pill("all")->click();
    tab->setSearchText(orderOf("partial").orderNumber.toLower());
    settle(tab);
    EXPECT_EQ(tab->shownRows(), 1);
}

TEST_F(PurchasesScreensTest, EachOrderOffersWhatItsStatusAllows) {
    const struct {
        const char* status;
        QStringList keys;
    } cases[] = {
        {"draft", {"view", "edit", "cancel", "delete"}},
        {"pending", {"view", "edit", "cancel"}},
        {"approved", {"view", "cancel"}},
        {"partial", {"view", "cancel"}},
        {"received", {"view"}},
        {"cancelled", {"view"}},
    };
    for (const auto& c : cases) EXPECT_EQ(actionsOf(c.status), c.keys) << c.status;
}

// After an action the tab shows the whole list with the changed order in its row; so does a tab made
// afresh over the same machine (the panel makes one each time the tab is shown), without saying
// again what was done; and the next action starts from that list.
TEST_F(PurchasesScreensTest, AfterEachActionTheWholeListShowsWithTheChangedOrderInItsRow) {
    const PurchaseOrder ordered = orderOf("ordered");
    const PurchaseOrder draft = orderOf("draft");
    const auto statusIn = [](const PurchasesTab* shown, const QString& id) {
        for (const auto& o : *shown->model().records())
            if (o.id == id) return o.status;
        return QStringLiteral("<not listed>");
    };
    bloc->add(CancelPurchaseOrder{.id = ordered.id, .reason = std::nullopt});
    ASSERT_TRUE(test::spinUntil([&] { return notices().contains("Purchase order cancelled"); }));
    settle(tab);
    EXPECT_EQ(tab->model().rowCount(), 7);
    EXPECT_EQ(statusIn(tab, ordered.id), "cancelled");

    auto* shownAgain = new PurchasesTab(bloc, context, &window);
    settle(shownAgain);
    EXPECT_EQ(shownAgain->area()->mode(), ui::LoadArea::Mode::content);
    EXPECT_EQ(shownAgain->model().rowCount(), 7);
    EXPECT_EQ(statusIn(shownAgain, ordered.id), "cancelled");
    EXPECT_EQ(shownAgain->figures()->value(0), "7");
    EXPECT_EQ(notices().count("Purchase order cancelled"), 1) << "said once, when it was done";

    bloc->add(DeletePurchaseOrder{.id = draft.id});
    ASSERT_TRUE(test::spinUntil([&] { return notices().contains("Purchase order deleted"); }));
    for (const PurchasesTab* shown : {tab, shownAgain}) {
        settle(shown);
        EXPECT_EQ(shown->model().rowCount(), 6);
        EXPECT_EQ(statusIn(shown, draft.id), "<not listed>");
        EXPECT_EQ(statusIn(shown, ordered.id), "cancelled") << "the earlier change stays";
    }
}

// The detail dialog's actions are writes of the tab's machine: once the server took one, the tab's
// row shows the changed order before the dialog closes; offline, the write waits in the queue and the
// list read again at once marks the order, the dialog still open; closing it reads nothing again.
// Either way the dialog alone says how it went.
TEST_F(PurchasesScreensTest, TheDetailDialogsActionsChangeTheTabsListThroughItsMachine) {
    PurchaseOrderDetailDialog* detail = nullptr;
    PurchasesTab* shown = tabOpeningDetails(detail);
    const auto rowOf = [&](const QString& id) { return PurchasesScreensTest::rowOf(shown, id); };

    const PurchaseOrder pending = orderOf("pending");
    shown->act(pending, "view");
    ASSERT_NE(detail, nullptr);
    ui::Dialog* question = detail->approve();
    ASSERT_NE(question, nullptr);
    question->accept();
    ASSERT_TRUE(test::spinUntil([&] { return detail->order().status == "approved"; }));
    settle(shown);
    ASSERT_TRUE(rowOf(pending.id));
    EXPECT_EQ(rowOf(pending.id)->status, "approved") << "shown while the dialog is still open";
    EXPECT_EQ(shown->model().rowCount(), 7);
    EXPECT_EQ(notices(), QStringList{"Purchase order approved ✓"}) << "said once, by the dialog";
    detail->reject();
    ASSERT_TRUE(test::spinUntil([&] { return detail->isFinished(); }));

    goOffline();
    const PurchaseOrder approved = *rowOf(pending.id);  // paid now, with the back office stopped
    detail = nullptr;
    shown->act(approved, "view");
    ASSERT_NE(detail, nullptr);
    PurchasePaymentDialog* payment = detail->pay();
    ASSERT_NE(payment, nullptr);
    payment->amountField()->setText("10");
    ASSERT_TRUE(payment->submit());
    ASSERT_TRUE(test::spinUntil([&] { return !detail->busy() && queue->length() == 1; }));
    EXPECT_EQ(detail->lastMessage(), OfflineQueuedFailure::savedOfflineMessage());
    EXPECT_EQ(notices().count(OfflineQueuedFailure::savedOfflineMessage()), 1) << "said once, by the dialog";
    EXPECT_TRUE(detail->changed());
    ASSERT_TRUE(test::spinUntil([&] { return rowOf(approved.id) && rowOf(approved.id)->queued; }))
        << "marked waiting while the dialog is still open";
    EXPECT_FALSE(detail->isFinished());
    std::vector<PurchaseOrderState> afterClosing;
    const Subscription watching =
        bloc->listen([&](const PurchaseOrderState& state) { afterClosing.push_back(state); });
    detail->reject();
    ASSERT_TRUE(test::spinUntil([&] { return rowOf(approved.id) && rowOf(approved.id)->queued; }))
        << "the list read again marks the order waiting";
    test::spin(100);
    EXPECT_TRUE(afterClosing.empty()) << "closing the dialog read nothing again";
    EXPECT_EQ(shown->model().rowCount(), 7);
    EXPECT_EQ(rowOf(pending.id)->status, "approved") << "the earlier change stays";
}

// Each write of the detail dialog that the server took shows in the tab's row before the dialog
// closes, as the server returned the order; closing the dialog then reads no list again (a big
// shop's list is a hundred thousand orders).
TEST_F(PurchasesScreensTest, ClosingTheDetailDialogAfterWritesTheServerTookReadsNoList) {
    PurchaseOrderDetailDialog* detail = nullptr;
    PurchasesTab* shown = tabOpeningDetails(detail);
    const auto rowOf = [&](const QString& id) { return PurchasesScreensTest::rowOf(shown, id); };
    const auto listReads = [&] { return server.requestsTo("GET", PurchaseOrderPaths::collection()).size(); };
    const std::size_t read = listReads();

    using Took = std::function<bool(const PurchaseOrder& before, const PurchaseOrder& now)>;
    const struct {
        const char* name;
        PurchaseOrder order;
        std::function<void()> write;
        Took took;
    } cases[] = {
        {"approve", orderOf("pending"), [&] { detail->approve()->accept(); },
         [](const PurchaseOrder&, const PurchaseOrder& now) { return now.status == "approved"; }},
        {"receive", orderOf("approved"),
         [&] {
             PurchaseReceiveDialog* receipt = detail->receive(0);
             receipt->quantityField()->setText("5");
             receipt->submit();
         },
         [](const PurchaseOrder& before, const PurchaseOrder& now) {
             return now.items[0].receivedQuantity == before.items[0].receivedQuantity + 5;
         }},
        {"pay", orderOf("partial"),
         [&] {
             PurchasePaymentDialog* payment = detail->pay();
             payment->amountField()->setText("10");
             payment->submit();
         },
         [](const PurchaseOrder& before, const PurchaseOrder& now) {
             return now.payments.size() == before.payments.size() + 1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        detail = nullptr;
        shown->act(c.order, "view");
        ASSERT_NE(detail, nullptr);
        c.write();
        ASSERT_TRUE(test::spinUntil([&] { return !detail->busy() && c.took(c.order, detail->order()); }));
        settle(shown);
        ASSERT_TRUE(rowOf(c.order.id));
        EXPECT_EQ(*rowOf(c.order.id), detail->order()) << "the server's order, while the dialog is open";
        EXPECT_TRUE(detail->changed());
        detail->reject();
        ASSERT_TRUE(test::spinUntil([&] { return detail->isFinished(); }));
        test::spin(100);
        EXPECT_EQ(listReads(), read) << "closing read the list again";
        EXPECT_EQ(shown->model().rowCount(), 7);
    }
}

// A draft is paid like any order that is not cancelled: the back office records the payment and the
// dialog shows the order it sends back.
TEST_F(PurchasesScreensTest, ADraftOrderTakesAPaymentFromItsDetailDialog) {
    const PurchaseOrder draft = orderOf("draft");
    ASSERT_GT(draft.dueAmount.toDouble(), 20);
    PurchaseOrderDetailDialog* dialog = openDetail(draft);
    ASSERT_NE(dialog->payButton(), nullptr);
    ASSERT_NE(dialog->paymentsTabPayButton(), nullptr);
    PurchasePaymentDialog* payment = dialog->pay();
    ASSERT_NE(payment, nullptr);
    payment->amountField()->setText("20");
    EXPECT_TRUE(payment->submit());
    ASSERT_TRUE(test::spinUntil([&] { return dialog->order().payments.size() == 1; }));
    EXPECT_EQ(dialog->order().status, "draft");
    EXPECT_NEAR(dialog->order().dueAmount.toDouble(), draft.dueAmount.toDouble() - 20, 0.001);
    EXPECT_TRUE(dialog->changed());
    EXPECT_EQ(serverOrder(draft.id)["payments"].size(), 1u);
}

TEST_F(PurchasesScreensTest, CancelAsksFirst) {
    const PurchaseOrder pending = orderOf("pending");
    tab->act(pending, "cancel");
    test::spin(50);
    EXPECT_TRUE(server.requestsTo("POST", PurchaseOrderPaths::cancel(pending.id)).empty())
        << "nothing before the answer";
    auto* question = window.findChild<ui::Dialog*>();
    ASSERT_NE(question, nullptr);
    question->accept();  // the confirm button's answer
    ASSERT_TRUE(test::spinUntil([&] { return serverOrder(pending.id)["status"] == "cancelled"; }));
}

// Whoever shows stock hears of a receipt the back office took, and only of such a receipt.
TEST_F(PurchasesScreensTest, AReceiptTheBackOfficeTookIsToldSoThatTheStockShownCanFollow) {
    const PurchaseOrder approved = orderOf("approved");
    std::vector<QString> told;
    auto* dialog = new PurchaseOrderDetailDialog(
        &window, approved,
        {.machine = bloc,
         .formatPrice = MoneyFormat::fixed({}),
         .print = {},
         .currency = {},
         .goodsReceived = [&](const PurchaseOrder& order) { told.push_back(order.status); }});
    dialog->ui::Dialog::open();

    server.scriptOnce("POST", PurchaseOrderPaths::receive(approved.id),
                      fake::FakeReply::error(422, QStringLiteral("The items are invalid.")));
    PurchaseReceiveDialog* refused = dialog->receive(0);
    ASSERT_NE(refused, nullptr);
    refused->quantityField()->setText("5");
    ASSERT_TRUE(refused->submit());
    ASSERT_TRUE(test::spinUntil([&] { return !dialog->busy() && !dialog->lastMessage().isEmpty(); }));
    EXPECT_TRUE(told.empty()) << "a refused receipt changed no stock";

    PurchaseReceiveDialog* receipt = dialog->receive(0);
    ASSERT_NE(receipt, nullptr);
    receipt->quantityField()->setText("5");
    ASSERT_TRUE(receipt->submit());
    ASSERT_TRUE(test::spinUntil([&] { return dialog->order().status == "partial"; }));
    EXPECT_EQ(told, (std::vector<QString>{"partial"}));
}

TEST_F(PurchasesScreensTest, TheDetailDialogReceivesAndPaysAndRefusesOverReceiving) {
    const PurchaseOrder approved = orderOf("approved");
    PurchaseOrderDetailDialog* dialog = openDetail(approved);
    EXPECT_EQ(dialog->approveButton(), nullptr);
    ASSERT_NE(dialog->receiveItemsButton(), nullptr);
    dialog->receiveItemsButton()->click();
    EXPECT_EQ(dialog->tabs()->currentIndex(), PurchaseOrderDetailDialog::receiving);
    ASSERT_NE(dialog->receiveButton(0), nullptr);

    PurchaseReceiveDialog* receipt = dialog->receive(0);
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->quantityField()->text(), "40.0") << "prefilled with what is still to come";
    receipt->quantityField()->setText("500");
    EXPECT_FALSE(receipt->submit());
    EXPECT_EQ(receipt->problem(), "Only 40.0 left to receive");
    EXPECT_FALSE(receipt->isFinished()) << "the dialog stays open";
    receipt->quantityField()->setText("5");
    EXPECT_TRUE(receipt->submit());
    ASSERT_TRUE(test::spinUntil([&] { return dialog->order().status == "partial"; }));
    EXPECT_EQ(dialog->lastMessage(), "Received 5.0 × " + approved.items[0].productName + " ✓");
    EXPECT_EQ(dialog->order().items[0].receivedQuantity, 5);

    // A payment: more than is due, or not a number, is refused and the dialog stays; the reference
    // goes as typed.
    PurchasePaymentDialog* payment = dialog->pay();
    ASSERT_NE(payment, nullptr);
    EXPECT_EQ(payment->amountField()->text(), QString::number(approved.dueAmount.toDouble(), 'f', 2));
    for (const char* refused : {"abc", "0", "999999"}) {
        payment->amountField()->setText(refused);
        EXPECT_FALSE(payment->submit()) << refused;
    }
    payment->amountField()->setText("100");
    payment->methodChoice()->setValue("cheque");
    payment->referenceField()->setText(" CHQ 12 ");
    EXPECT_TRUE(payment->submit());
    ASSERT_TRUE(test::spinUntil([&] { return dialog->order().payments.size() == 1; }));
    EXPECT_TRUE(dialog->changed());
    const Json paid = serverOrder(approved.id)["payments"][0];
    EXPECT_EQ(paid["paymentMethod"], "cheque");
    EXPECT_EQ(paid["reference"], " CHQ 12 ");

    // Offline, a payment is queued and said to be, not reported as failed.
    goOffline();
    payment = dialog->pay();
    ASSERT_NE(payment, nullptr);
    payment->amountField()->setText("10");
    EXPECT_TRUE(payment->submit());
    ASSERT_TRUE(test::spinUntil([&] { return queue->length() == 1; }));
    EXPECT_EQ(dialog->lastMessage(), OfflineQueuedFailure::savedOfflineMessage());
}

// An approval, a receipt or a payment the back office made but answered with a 500 is not known to
// be made: the user is told the back office may have made it, the form stays open (the receipt's
// and the payment's dialog, the detail dialog for an approval) and the tab's list stays on screen.
// The same form sent again carries the same request id, which the back office answers with its
// first result: the order is changed once, and the write is done.
TEST_F(PurchasesScreensTest, AWriteTheBackOfficeMadeButAnswered500IsMadeOnceWhenTheSameFormIsSentAgain) {
    struct Case {
        const char* name;
        const char* status;
        QString (*path)(const QString& id);
        // Opens the form over the detail dialog, fills it in and sends it; gives the form.
        std::function<ui::Dialog*(PurchaseOrderDetailDialog&)> send;
        // Sends the same form again.
        std::function<void(PurchaseOrderDetailDialog&, ui::Dialog*)> again;
        const char* unconfirmed;
        // Whether the order the back office holds now shows the write once.
        std::function<bool(const Json& before, const Json& now)> madeOnce;
    };
    const Case cases[] = {
        {"approve", "pending", &PurchaseOrderPaths::approve,
         [](PurchaseOrderDetailDialog& detail) -> ui::Dialog* {
             detail.approve()->accept();
             return &detail;
         },
         [](PurchaseOrderDetailDialog& detail, ui::Dialog*) { detail.approve()->accept(); },
         "po_approve_unconfirmed", [](const Json&, const Json& now) { return now["status"] == "approved"; }},
        {"receive", "approved", &PurchaseOrderPaths::receive,
         [](PurchaseOrderDetailDialog& detail) -> ui::Dialog* {
             PurchaseReceiveDialog* receipt = detail.receive(0);
             receipt->quantityField()->setText("5");
             EXPECT_TRUE(receipt->submit());
             return receipt;
         },
         [](PurchaseOrderDetailDialog&, ui::Dialog* form) {
             EXPECT_TRUE(static_cast<PurchaseReceiveDialog*>(form)->submit());
         },
         "po_receive_unconfirmed",
         [](const Json& before, const Json& now) {
             return now["items"][0].value("receivedQuantity", 0.0) ==
                    before["items"][0].value("receivedQuantity", 0.0) + 5;
         }},
        {"pay", "partial", &PurchaseOrderPaths::payments,
         [](PurchaseOrderDetailDialog& detail) -> ui::Dialog* {
             PurchasePaymentDialog* payment = detail.pay();
             payment->amountField()->setText("10");
             EXPECT_TRUE(payment->submit());
             return payment;
         },
         [](PurchaseOrderDetailDialog&, ui::Dialog* form) {
             EXPECT_TRUE(static_cast<PurchasePaymentDialog*>(form)->submit());
         },
         "po_payment_unconfirmed",
         [](const Json& before, const Json& now) {
             return now["payments"].size() == before["payments"].size() + 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PurchaseOrder order = orderOf(c.status);
        const Json before = serverOrder(order.id);
        fake::FakeReply failing = fake::FakeReply::error(500, QStringLiteral("Server Error"));
        failing.applyFirst = true;
        server.scriptOnce("POST", c.path(order.id), failing);
        // The list read again after the failure fails too: the detail keeps the order as it was, and
        // the same form is sent again.
        server.script("GET", PurchaseOrderPaths::collection(),
                      fake::FakeReply::error(503, QStringLiteral("Service Unavailable")));
        PurchaseOrderDetailDialog* detail = openDetail(order);

        QPointer<ui::Dialog> form = c.send(*detail);
        ASSERT_TRUE(test::spinUntil([&] { return !detail->busy() && !detail->lastMessage().isEmpty(); }));
        EXPECT_EQ(detail->lastMessage(), kv::tr(c.unconfirmed).arg(500));
        EXPECT_TRUE(notices().contains(kv::tr(c.unconfirmed).arg(500)));
        ASSERT_TRUE(form) << "the form stays for another try";
        EXPECT_FALSE(form->isFinished());
        EXPECT_TRUE(c.madeOnce(before, serverOrder(order.id))) << "the back office made it";
        settle(tab);
        EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content) << "the list stays on screen";
        EXPECT_EQ(tab->model().rowCount(), 7);

        c.again(*detail, form);
        ASSERT_TRUE(test::spinUntil([&] { return !detail->busy() && detail->changed(); }))
            << detail->lastMessage().toStdString();
        EXPECT_TRUE(c.madeOnce(before, serverOrder(order.id))) << "made once";
        EXPECT_TRUE(form == detail || test::spinUntil([&] { return !form || form->isFinished(); }))
            << "a form that was taken closes";
        const auto tries = server.requestsTo("POST", c.path(order.id));
        ASSERT_EQ(tries.size(), 2u);
        EXPECT_FALSE(tries[0].header("Idempotency-Key").isEmpty());
        EXPECT_EQ(tries[1].header("Idempotency-Key"), tries[0].header("Idempotency-Key"));
        EXPECT_EQ(queue->length(), 0u);
        detail->reject();
        ui::NoticeQueue::of(&window).clear();
        server.clearScripts();
    }
}

// A write the back office made but answered with a 500 or with a success whose body does not read
// (or whose reply was lost, for a receipt, which is never queued) may have been made: the list is
// read again at once, so that the detail dialog, the form kept open over it, the tab's row and any
// new form show what the back office holds: a receipt or a payment is never offered again as if it
// had not been made. When that read fails too (a 500, or the back office out of reach), the tab, the
// detail dialog, the form kept open and a detail and form opened anew from the list say that their
// figures may be out of date, until a refresh reads the list: then every screen shows what the back
// office holds, unmarked.
TEST_F(PurchasesScreensTest, AWriteThatMayHaveBeenMadeIsReadAgainSoEveryScreenShowsWhatTheBackOfficeHolds) {
    fake::FakeReply taken500 = fake::FakeReply::error(500, QStringLiteral("Server Error"));
    taken500.applyFirst = true;
    struct Case {
        const char* name;
        const char* status;
        QString (*path)(const QString& id);
        fake::FakeReply reply;
        // Opens the form over the detail dialog, fills it in and sends it; gives the form.
        std::function<ui::Dialog*(PurchaseOrderDetailDialog&)> send;
        // Whether the detail (and the form open over it) show the order the back office holds now.
        std::function<bool(PurchaseOrderDetailDialog&, ui::Dialog* form, const Json& held)> agree;
        // A new form opened once the first is cancelled offers what the back office holds.
        std::function<void(PurchaseOrderDetailDialog&, const Json& held)> anew;
        // How the read that follows the write is answered (none: as usual).
        std::optional<fake::FakeReply> read = std::nullopt;
    };
    const auto marked = [](ui::MarkLine* mark) { return mark && !mark->isHidden(); };
    const auto receiving = [](PurchaseOrderDetailDialog& detail) -> ui::Dialog* {
        PurchaseReceiveDialog* receipt = detail.receive(0);
        receipt->quantityField()->setText("5");
        EXPECT_TRUE(receipt->submit());
        return receipt;
    };
    const auto received = [](const Json& held) { return held["items"][0].value("receivedQuantity", 0.0); };
    const auto receiptAgrees = [received](PurchaseOrderDetailDialog& detail, ui::Dialog* form,
                                          const Json& held) {
        return detail.order().items[0].receivedQuantity == received(held) &&
               static_cast<PurchaseReceiveDialog*>(form)->item().receivedQuantity == received(held);
    };
    const auto receiveAnew = [received](PurchaseOrderDetailDialog& detail, const Json& held) {
        PurchaseReceiveDialog* next = detail.receive(0);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->item().receivedQuantity, received(held));
        const double pending = held["items"][0]["orderedQuantity"].get<double>() - received(held);
        EXPECT_EQ(next->quantityField()->text().toDouble(), pending) << "offers what is still to come";
        next->reject();
    };
    const auto heldDue = [](const Json& held) { return Money::fromDouble(held["dueAmount"].get<double>()); };
    const auto paying = [](PurchaseOrderDetailDialog& detail) -> ui::Dialog* {
        PurchasePaymentDialog* payment = detail.pay();
        payment->amountField()->setText("10");
        EXPECT_TRUE(payment->submit());
        return payment;
    };
    const auto paymentAgrees = [heldDue](PurchaseOrderDetailDialog& detail, ui::Dialog* form,
                                         const Json& held) {
        const QString due = "Due: " + MoneyFormat::fixed({})(heldDue(held).toDouble());
        return detail.order().dueAmount == heldDue(held) &&
               static_cast<PurchasePaymentDialog*>(form)->dueText() == due;
    };
    const auto payAnew = [heldDue](PurchaseOrderDetailDialog& detail, const Json& held) {
        PurchasePaymentDialog* next = detail.pay();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->amountField()->text(), QString::number(heldDue(held).toDouble(), 'f', 2))
            << "offers what is due";
        next->reject();
    };
    const Case cases[] = {
        {"approve", "pending", &PurchaseOrderPaths::approve, taken500,
         [](PurchaseOrderDetailDialog& detail) -> ui::Dialog* {
             detail.approve()->accept();
             return &detail;
         },
         [](PurchaseOrderDetailDialog& detail, ui::Dialog*, const Json& held) {
             return held["status"] == "approved" && detail.order().status == "approved" &&
                    !detail.approveButton();
         },
         [](PurchaseOrderDetailDialog& detail, const Json&) {
             EXPECT_EQ(detail.approve(), nullptr) << "nothing left to approve";
         }},
        {"receive", "approved", &PurchaseOrderPaths::receive, taken500, receiving, receiptAgrees,
         receiveAnew},
        {"receive, its reply lost", "approved", &PurchaseOrderPaths::receive,
         fake::FakeReply::appliedThenDropped(), receiving, receiptAgrees, receiveAnew},
        {"receive, a proxy's page", "partial", &PurchaseOrderPaths::receive,
         fake::FakeReply::appliedThenProxyPage(), receiving, receiptAgrees, receiveAnew},
        {"pay", "partial", &PurchaseOrderPaths::payments, taken500, paying, paymentAgrees, payAnew},
        {"pay, a proxy's page", "partial", &PurchaseOrderPaths::payments,
         fake::FakeReply::appliedThenProxyPage(), paying, paymentAgrees, payAnew},
        {"receive, the read that follows answered 500", "partial", &PurchaseOrderPaths::receive, taken500,
         receiving, receiptAgrees, receiveAnew, fake::FakeReply::error(500, QStringLiteral("Server Error"))},
        {"pay, the read that follows unreachable", "partial", &PurchaseOrderPaths::payments, taken500, paying,
         paymentAgrees, payAnew, fake::FakeReply::dropped()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PurchaseOrder order = orderOf(c.status);
        const std::size_t reads = server.requestsTo("GET", PurchaseOrderPaths::collection()).size();
        // Every try of the write gets it (the HTTP client's own second try of a dropped one too).
        server.script("POST", c.path(order.id), c.reply);
        if (c.read) server.script("GET", PurchaseOrderPaths::collection(), *c.read);
        PurchaseOrderDetailDialog* detail = openDetail(order);

        QPointer<ui::Dialog> form = c.send(*detail);
        ASSERT_TRUE(test::spinUntil([&] { return !detail->busy() && !detail->lastMessage().isEmpty(); }));
        ASSERT_TRUE(form) << "the form stays for another try";
        if (c.read) {
            ASSERT_TRUE(test::spinUntil([&] {
                return marked(detail->outOfDateMark()) &&
                       tab->area()->contentMark() == ui::ContentMark::mayBeOutOfDate;
            })) << "the read failed: the detail and the tab say their figures may be out of date";
            server.clearScripts();
            EXPECT_TRUE(marked(static_cast<PurchaseActionDialog*>(form.data())->outOfDateMark()))
                << "the form kept open too";
            EXPECT_EQ(detail->order(), order) << "the figures as they were";
            EXPECT_EQ(tab->area()->markText(), kv::tr("list_may_be_out_of_date"));
            // A detail and a form opened anew from the list say so.
            PurchaseOrderDetailDialog* again = openDetail(*rowOf(tab, order.id));
            EXPECT_TRUE(marked(again->outOfDateMark()));
            PurchaseActionDialog* fresh = c.path == &PurchaseOrderPaths::receive
                                              ? static_cast<PurchaseActionDialog*>(again->receive(0))
                                              : again->pay();
            ASSERT_NE(fresh, nullptr);
            EXPECT_TRUE(marked(fresh->outOfDateMark()));
            fresh->reject();
            again->reject();
            bloc->add(RefreshPurchaseOrders{});  // the tab's refresh
        }
        server.clearScripts();
        const Json held = serverOrder(order.id);
        ASSERT_TRUE(test::spinUntil([&] { return c.agree(*detail, form, held); }))
            << "the detail and the form show the order as read again";
        EXPECT_GT(server.requestsTo("GET", PurchaseOrderPaths::collection()).size(), reads);
        settle(tab);
        ASSERT_TRUE(rowOf(tab, order.id));
        EXPECT_EQ(*rowOf(tab, order.id), detail->order()) << "the tab's row too";
        EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content);
        EXPECT_EQ(tab->area()->contentMark(), ui::ContentMark::none);
        EXPECT_FALSE(marked(detail->outOfDateMark()));
        if (form != detail) {
            EXPECT_FALSE(marked(static_cast<PurchaseActionDialog*>(form.data())->outOfDateMark()));
            form->reject();
        }
        c.anew(*detail, held);
        EXPECT_EQ(serverOrder(order.id), held) << "nothing more was sent";
        detail->reject();
        ui::NoticeQueue::of(&window).clear();
    }
}

// A receipt or a payment the back office may have made (a 500) is pinned to its form: sent again, it
// goes as first sent, under the same request id and with the same body, whatever the fields were
// changed to since; the back office holds it once, with the first values. The dialog says what was
// recorded (or kept offline to be sent) and, when the fields were changed, that the change was not
// sent; the form closes, and what the detail dialog and the tab show is what the back office holds.
TEST_F(PurchasesScreensTest, AReceiptOrAPaymentThatMayHaveBeenMadeIsSentAgainAsFirstSent) {
    const MoneyFormat price = MoneyFormat::fixed({});
    struct Case {
        const char* name;
        const char* status;
        QString (*path)(const QString& id);
        // Opens the form over the detail dialog, fills in the first values and sends them.
        std::function<PurchaseActionDialog*(PurchaseOrderDetailDialog&)> send;
        // What the user types in the form before sending it again.
        std::function<void(PurchaseActionDialog*)> change;
        bool changed;  // whether that changes what the form sent first
        bool offline;  // sent again while the back office cannot be reached, sent once it answers
        // Whether the order the back office holds shows the first values, once.
        std::function<bool(const Json& before, const Json& now)> madeOnce;
        // What the detail dialog says of it.
        std::function<QString(const PurchaseOrder& order)> told;
        // What the back office answers the first send once it made it.
        fake::FakeReply answer = fake::FakeReply::appliedThen500();
    };
    const auto receiveFive = [](PurchaseOrderDetailDialog& detail) -> PurchaseActionDialog* {
        PurchaseReceiveDialog* receipt = detail.receive(0);
        receipt->quantityField()->setText("5");
        EXPECT_TRUE(receipt->submit());
        return receipt;
    };
    const auto payTen = [](PurchaseOrderDetailDialog& detail) -> PurchaseActionDialog* {
        PurchasePaymentDialog* payment = detail.pay();
        payment->amountField()->setText("10");
        EXPECT_TRUE(payment->submit());
        return payment;
    };
    const auto paidTenOnce = [](const Json& before, const Json& now) {
        return now["payments"].size() == before["payments"].size() + 1 &&
               now["payments"].back()["amount"] == 10.0 &&
               now["payments"].back()["paymentMethod"] == "cash" &&
               now["payments"].back()["reference"] == nullptr;
    };
    const auto typedPayment = [](const char* amount, const char* reference) {
        return [amount, reference](PurchaseActionDialog* form) {
            auto* payment = static_cast<PurchasePaymentDialog*>(form);
            payment->amountField()->setText(amount);
            payment->referenceField()->setText(reference);
        };
    };
    const Case cases[] = {
        {"a receipt, the quantity changed", "approved", &PurchaseOrderPaths::receive, receiveFive,
         [](PurchaseActionDialog* form) {
             static_cast<PurchaseReceiveDialog*>(form)->quantityField()->setText("7");
         },
         true, false,
         [](const Json& before, const Json& now) {
             return now["items"][0].value("receivedQuantity", 0.0) ==
                    before["items"][0].value("receivedQuantity", 0.0) + 5;
         },
         [](const PurchaseOrder& order) {
             return kv::tr("po_received_as_first_sent").arg("5.0", order.items[0].productName);
         }},
        {"a payment, unchanged", "partial", &PurchaseOrderPaths::payments, payTen, typedPayment("10", ""),
         false, false, paidTenOnce, [](const PurchaseOrder&) { return kv::tr("po_payment_added") + " ✓"; }},
        {"a payment, its amount and reference changed", "partial", &PurchaseOrderPaths::payments, payTen,
         typedPayment("20", "CHQ 9"), true, false, paidTenOnce,
         [&](const PurchaseOrder&) { return kv::tr("payment_recorded_as_first_sent").arg(price(10.0)); }},
        {"a payment, its amount changed, kept offline", "partial", &PurchaseOrderPaths::payments, payTen,
         typedPayment("20", ""), true, true, paidTenOnce,
         [&](const PurchaseOrder&) { return kv::tr("payment_queued_as_first_sent").arg(price(10.0)); }},
        {"a payment answered with a proxy's page, its amount changed", "partial",
         &PurchaseOrderPaths::payments, payTen, typedPayment("15", ""), true, false, paidTenOnce,
         [&](const PurchaseOrder&) { return kv::tr("payment_recorded_as_first_sent").arg(price(10.0)); },
         fake::FakeReply::appliedThenProxyPage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PurchaseOrder order = orderOf(c.status);
        const Json before = serverOrder(order.id);
        const std::size_t tried = server.requestsTo("POST", c.path(order.id)).size();
        server.scriptOnce("POST", c.path(order.id), c.answer);
        PurchaseOrderDetailDialog* detail = openDetail(order);

        QPointer<PurchaseActionDialog> form = c.send(*detail);
        ASSERT_TRUE(test::spinUntil([&] { return !detail->busy() && !detail->lastMessage().isEmpty(); }));
        ASSERT_TRUE(form) << "the form stays for another try";
        ASSERT_TRUE(test::spinUntil([&] { return c.madeOnce(before, serverOrder(order.id)); }));
        ASSERT_TRUE(test::spinUntil([&] { return detail->order() != order; })) << "read again";
        ui::NoticeQueue::of(&window).clear();
        const std::size_t reads = server.requestsTo("GET", PurchaseOrderPaths::collection()).size();

        c.change(form);
        if (c.offline) goOffline();
        auto* receipt = qobject_cast<PurchaseReceiveDialog*>(form.data());
        auto* payment = qobject_cast<PurchasePaymentDialog*>(form.data());
        EXPECT_TRUE(receipt ? receipt->submit() : payment->submit()) << "sent, whatever the fields say";
        ASSERT_TRUE(test::spinUntil([&] { return !detail->busy() && (!form || form->isFinished()); }))
            << detail->lastMessage().toStdString();
        EXPECT_EQ(detail->lastMessage(), c.told(order));
        EXPECT_EQ(notices(), QStringList{c.told(order)});
        if (c.offline) {
            ASSERT_EQ(queue->length(), 1u);
            comeBack();
            EXPECT_EQ(replay(), 1);
            EXPECT_EQ(queue->length(), 0u) << "taken, not refused";
        }
        const Json now = serverOrder(order.id);
        EXPECT_TRUE(c.madeOnce(before, now)) << "made once, with the first values";
        const auto tries = server.requestsTo("POST", c.path(order.id));
        ASSERT_EQ(tries.size(), tried + 2);
        EXPECT_EQ(tries[tried + 1].header("Idempotency-Key"), tries[tried].header("Idempotency-Key"));
        EXPECT_EQ(tries[tried + 1].json(), tries[tried].json()) << "the same body under the same id";
        if (!c.offline) {
            settle(tab);
            ASSERT_TRUE(rowOf(tab, order.id));
            EXPECT_EQ(*rowOf(tab, order.id), detail->order()) << "the tab shows what the dialog shows";
            EXPECT_EQ(detail->order().paidAmount, Money::fromDouble(now["paidAmount"].get<double>()));
            EXPECT_EQ(detail->order().items[0].receivedQuantity,
                      now["items"][0].value("receivedQuantity", 0.0));
            EXPECT_EQ(server.requestsTo("GET", PurchaseOrderPaths::collection()).size() > reads, c.changed)
                << "a changed form's write reads the list again once taken";
        }
        detail->reject();
        ui::NoticeQueue::of(&window).clear();
    }
}

// A payment's request id always goes with the same body (its date stamped once, by its form): sent
// again live, or kept in the queue and replayed (after its live call got a 500 and the back office
// went down or the link dropped the second send, or after the first send lost its reply), the back
// office gets the very body of the first send, so one that checks its keys takes the payment once
// and refuses none of the tries.
TEST_F(PurchasesScreensTest, APaymentsRequestIdAlwaysGoesWithTheSameBody) {
    fake::FakeReply taken500 = fake::FakeReply::error(500, QStringLiteral("Server Error"));
    taken500.applyFirst = true;
    enum class Again { none, live, backOfficeDown, linkDropsIt };
    const struct {
        const char* name;
        fake::FakeReply first;
        Again again;
    } cases[] = {
        {"a 500, sent again live", taken500, Again::live},
        {"a 500, sent again with the back office down", taken500, Again::backOfficeDown},
        {"a 500, sent again over a link that drops it", taken500, Again::linkDropsIt},
        {"its reply lost: queued", fake::FakeReply::appliedThenDropped(), Again::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PurchaseOrder order = orderOf("partial");
        const QString path = PurchaseOrderPaths::payments(order.id);
        const std::size_t paid = serverOrder(order.id)["payments"].size();
        const std::size_t tried = server.requestsTo("POST", path).size();
        // Every try of the first send gets it (the HTTP client's own second try of a dropped one too).
        server.script("POST", path, c.first);
        PurchaseOrderDetailDialog* detail = openDetail(order);

        QPointer<PurchasePaymentDialog> payment = detail->pay();
        ASSERT_TRUE(payment);
        payment->amountField()->setText("10");
        ASSERT_TRUE(payment->submit());
        ASSERT_TRUE(test::spinUntil([&] { return !detail->busy() && !detail->lastMessage().isEmpty(); }));
        server.clearScripts();
        if (c.again != Again::none) {
            ASSERT_TRUE(payment) << "the form stays for another try";
            if (c.again == Again::backOfficeDown) goOffline();
            if (c.again == Again::linkDropsIt) server.script("POST", path, fake::FakeReply::dropped());
            // Later than the first send, by the clock its date is read from.
            test::spin(20);
            ASSERT_TRUE(payment->submit());
            ASSERT_TRUE(test::spinUntil([&] { return !detail->busy(); }));
            server.clearScripts();
        }
        EXPECT_TRUE(test::spinUntil([&] { return !payment || payment->isFinished(); }))
            << detail->lastMessage().toStdString();
        if (c.again == Again::backOfficeDown) comeBack();
        ASSERT_EQ(queue->length(), c.again == Again::live ? 0u : 1u) << detail->lastMessage().toStdString();
        if (c.again != Again::live) {
            EXPECT_EQ(replay(), 1);
        }
        EXPECT_EQ(queue->length(), 0u) << "taken, never refused";

        EXPECT_EQ(serverOrder(order.id)["payments"].size(), paid + 1) << "taken once";
        const auto tries = server.requestsTo("POST", path);
        ASSERT_GE(tries.size(), tried + 2);
        for (std::size_t i = tried + 1; i < tries.size(); ++i) {
            EXPECT_EQ(tries[i].header("Idempotency-Key"), tries[tried].header("Idempotency-Key")) << i;
            EXPECT_EQ(tries[i].json(), tries[tried].json()) << i;
        }
        detail->reject();
        ui::NoticeQueue::of(&window).clear();
        bloc->add(LoadPurchaseOrders{});
        ASSERT_TRUE(test::spinUntil([&] { return bloc->state().kind == DocumentKind::loaded; }));
        settle(tab);
    }
}

TEST_F(PurchasesScreensTest, AnItemsPackReadsInTheShopsLanguageWithItsCountsPluralForm) {
    struct Case {
        const char* language;
        double perPack;
        const char* shown;
    };
    const Case cases[] = {
        {"en", 1, "Box · 1 unit"},       {"en", 12, "Box · 12 units"}, {"fr", 1, "Boîte · 1 unité"},
        {"fr", 12, "Boîte · 12 unités"}, {"ar", 2, "علبة · وحدتان"},   {"ar", 3, "علبة · 3 وحدات"},
        {"ar", 12, "علبة · 12 وحدةً"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.shown);
        localeHook() = [language = c.language] {
            return std::optional<QString>(QString::fromLatin1(language));
        };
        PurchaseOrder order = orderOf("approved");
        order.items[0].unitType = "box";
        order.items[0].conversionFactor = c.perPack;
        PurchaseOrderDetailDialog* dialog = openDetail(order);
        dialog->tabs()->setCurrentIndex(PurchaseOrderDetailDialog::receiving);
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.shown))) << texts.join(" | ").toStdString();
        dialog->reject();
    }
    localeHook() = nullptr;
}

TEST_F(PurchasesScreensTest, ApprovingAsksFirstThenShowsTheServersOrder) {
    const PurchaseOrder pending = orderOf("pending");
    PurchaseOrderDetailDialog* dialog = openDetail(pending);
    ASSERT_NE(dialog->approveButton(), nullptr);
    EXPECT_EQ(dialog->receiveItemsButton(), nullptr);
    EXPECT_EQ(dialog->receiveButton(0), nullptr) << "a pending order takes no goods";
    ui::Dialog* question = dialog->approve();
    ASSERT_NE(question, nullptr);
    test::spin(50);
    EXPECT_TRUE(server.requestsTo("POST", PurchaseOrderPaths::approve(pending.id)).empty())
        << "nothing before the answer";
    question->accept();
    ASSERT_TRUE(test::spinUntil([&] { return dialog->order().status == "approved"; }));
    EXPECT_EQ(dialog->lastMessage(), "Purchase order approved ✓");
    EXPECT_EQ(dialog->approveButton(), nullptr);
    EXPECT_NE(dialog->receiveItemsButton(), nullptr);
    EXPECT_NE(dialog->receiveButton(0), nullptr);
    EXPECT_TRUE(dialog->changed());
}

TEST_F(PurchasesScreensTest, EachOrderOffersReceivingAndPaymentAsItsStatusAllows) {
    const struct {
        const char* status;
        bool receive, pay;
    } cases[] = {
        {"draft", false, true},  {"pending", false, true},  {"approved", true, true},
        {"partial", true, true}, {"received", false, true}, {"cancelled", false, false},
    };
    for (const auto& c : cases) {
        PurchaseOrder order = orderOf(c.status);
        order.dueAmount = Money::fromDouble(50);  // something is due on each, the cancelled one too
        PurchaseOrderDetailDialog* dialog = openDetail(order);
        EXPECT_EQ(dialog->tabs()->count(), 4);
        EXPECT_EQ(dialog->receiveItemsButton() != nullptr, c.receive) << c.status;
        EXPECT_EQ(dialog->receiveButton(0) != nullptr, c.receive) << c.status;
        EXPECT_EQ(dialog->payButton() != nullptr, c.pay) << c.status;
        EXPECT_EQ(dialog->paymentsTabPayButton() != nullptr, c.pay) << c.status;
        EXPECT_EQ(dialog->pay() != nullptr, c.pay) << c.status;
        dialog->reject();
    }
}

TEST_F(PurchasesScreensTest, TheFooterSaysWhatIsDue) {
    PurchaseOrder order = orderOf("partial");
    EXPECT_EQ(openDetail(order)->dueText(), "Due: " + order.dueAmount.toString());
    order.dueAmount = Money::fromDouble(0);
    PurchaseOrderDetailDialog* settled = openDetail(order);
    EXPECT_EQ(settled->dueText(), "Due: 0.00");
    EXPECT_EQ(settled->payButton(), nullptr);
}

TEST_F(PurchasesScreensTest, TheEditorSavesWhatItShowsAndAnEditKeepsItsLineIds) {
    const PurchaseOrderEditor::Hooks hooks = patientHooks();
    auto* editor = new PurchaseOrderEditor(&window, std::nullopt, hooks);
    editor->ui::Dialog::open();
    ASSERT_TRUE(test::spinUntil([&] { return editor->suppliersLoaded(); }));
    editor->addProduct(tea());
    ASSERT_EQ(editor->lines().size(), 1u);
    EXPECT_EQ(editor->lines()[0].taxRate, 20) << "the product's own rate";
    EXPECT_EQ(editor->lines()[0].unitCost.toDouble(), 0) << "no selling price as a cost";
    editor->quantityField(0)->setText("2");
    editor->costField(0)->setText("10");
    EXPECT_EQ(editor->totalsText(), "TOTAL HT  20.00    TVA  4.00    TOTAL TTC  24.00");
    editor->vatBox()->click();
    EXPECT_EQ(editor->totalsText(), "TOTAL HT  20.00    TOTAL TTC  20.00");

    editor->supplierField()->setValue(supplierId());
    editor->statusField()->setValue("pending");
    ASSERT_TRUE(saveAndWait(editor).saved);
    const Json& made = server.shop().collection("purchase_orders").back();
    EXPECT_EQ(made["status"], "pending");
    EXPECT_EQ(made["items"][0]["taxRate"], 0.0) << "VAT off reaches the saved order";
    EXPECT_EQ(made["total"], 20.0);

    // An edit starts at the order's status, keeps it, and keeps its lines' ids.
    const PurchaseOrder pending = orderOf("pending");
    auto* edit = new PurchaseOrderEditor(&window, pending, hooks);
    edit->ui::Dialog::open();
    ASSERT_TRUE(test::spinUntil([&] { return edit->suppliersLoaded(); }));
    EXPECT_EQ(edit->statusField()->value(), "pending");
    edit->quantityField(0)->setText("70");
    ASSERT_TRUE(saveAndWait(edit).saved);
    const Json after = serverOrder(pending.id);
    EXPECT_EQ(after["status"], "pending");
    EXPECT_EQ(after["items"][0]["id"], pending.items[0].id.toStdString());
    EXPECT_EQ(after["items"][0]["orderedQuantity"], 70.0);
}

// A new order the back office made but answered with a 500, or with a success whose body does not
// read (a proxy's page), may have been made: the editor says so and stays open, and the orders' list
// is read again at once. Saved again, the editor sends what it first sent under the same request id,
// whatever was changed since (never a refusal of the id with another body): the back office holds
// one new order, as first sent, and a change made since is told as not saved.
TEST_F(PurchasesScreensTest, ANewOrderTheBackOfficeMayHaveMadeIsReadAgainAndSentAgainAsFirstSent) {
    const struct {
        const char* name;
        fake::FakeReply answer;  // what the back office answers once it made the order
        QString told;
        QString quantity;  // typed before saving again; empty: saved again as it was
    } cases[] = {
        {"a 500, the quantity changed", fake::FakeReply::appliedThen500(),
         kv::tr("po_create_unconfirmed").arg(500), "5"},
        {"a 500, saved again as it was", fake::FakeReply::appliedThen500(),
         kv::tr("po_create_unconfirmed").arg(500), ""},
        {"a proxy's page, the quantity changed", fake::FakeReply::appliedThenProxyPage(),
         kv::tr("po_create_unconfirmed_untold"), "5"},
    };
    const QString path = PurchaseOrderPaths::collection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto orders = [&] { return server.shop().collection("purchase_orders"); };
        const std::size_t before = orders().size();
        const std::size_t tried = server.requestsTo("POST", path).size();
        server.scriptOnce("POST", path, c.answer);
        int readings = 0;
        PurchaseOrderEditor::Hooks hooks = patientHooks();
        hooks.readAgain = [&readings] { ++readings; };
        QPointer<PurchaseOrderEditor> editor = new PurchaseOrderEditor(&window, std::nullopt, hooks);
        editor->ui::Dialog::open();
        ASSERT_TRUE(test::spinUntil([&] { return editor->suppliersLoaded(); }));
        editor->addItem(tea(), "2", "4.50", "20", "single", {});
        editor->supplierField()->setValue(supplierId());
        editor->statusField()->setValue("pending");

        editor->saveButton()->click();
        ASSERT_TRUE(test::spinUntil([&] { return !editor->isBusy() && !editor->lastMessage().isEmpty(); }));
        EXPECT_EQ(editor->lastMessage(), c.told);
        EXPECT_FALSE(editor->isFinished()) << "the editor stays for another save";
        EXPECT_EQ(readings, 1) << "the list is read again at once";
        ASSERT_EQ(orders().size(), before + 1) << "the back office made it";

        if (!c.quantity.isEmpty()) editor->quantityField(0)->setText(c.quantity);
        const Closed closed = saveAndWait(editor);
        EXPECT_TRUE(closed.saved);
        const Json made = orders().back();
        const QString number = QString::fromStdString(made["orderNumber"].get<std::string>());
        EXPECT_EQ(closed.message, c.quantity.isEmpty() ? kv::tr("snack_po_created")
                                                       : kv::tr("po_made_as_first_sent").arg(number));
        EXPECT_EQ(orders().size(), before + 1) << "made once";
        EXPECT_EQ(made["items"][0]["orderedQuantity"], 2.0) << "as first sent";
        EXPECT_EQ(readings, 1);
        const auto posts = server.requestsTo("POST", path);
        ASSERT_EQ(posts.size(), tried + 2);
        EXPECT_FALSE(posts[tried].header("Idempotency-Key").isEmpty());
        EXPECT_EQ(posts[tried + 1].header("Idempotency-Key"), posts[tried].header("Idempotency-Key"));
        EXPECT_EQ(posts[tried + 1].json(), posts[tried].json()) << "the same body under the same id";
        ui::NoticeQueue::of(&window).clear();
    }
}

// Each status the editor offers, and the status the back office then holds: only a draft stays a
// draft; an order is approved, received or cancelled by its own actions, not by the editor.
TEST_F(PurchasesScreensTest, TheChosenStatusIsSavedAsDraftOrPending) {
    const std::pair<const char*, const char*> cases[] = {
        {"draft", "draft"},      {"pending", "pending"}, {"approved", "pending"}, {"ordered", "pending"},
        {"received", "pending"}, {"partial", "pending"}, {"cancelled", "pending"}};
    const PurchaseOrderEditor::Hooks hooks = patientHooks();
    for (const auto& [chosen, saved] : cases) {
        SCOPED_TRACE(chosen);
        auto* editor = new PurchaseOrderEditor(&window, std::nullopt, hooks);
        editor->ui::Dialog::open();
        ASSERT_TRUE(test::spinUntil([&] { return editor->suppliersLoaded(); }));
        editor->addItem(tea(), "1", "4.50", "20", "single", {});
        editor->supplierField()->setValue(supplierId());
        editor->statusField()->setValue(chosen);
        ASSERT_EQ(editor->statusField()->value(), chosen) << "offered";
        const Closed closed = saveAndWait(editor);
        ASSERT_TRUE(closed.saved);
        EXPECT_EQ(server.shop().collection("purchase_orders").back()["status"], saved);
        EXPECT_EQ(closed.message,
                  kv::tr(std::string_view(chosen) == "draft" ? "snack_po_draft_saved" : "snack_po_created"));
    }
}

// The create carries the supplier, the dates, the status, the shipping, the notes, the terms and the
// lines, nothing else: the editor offers no payment status, since none would reach the back office.
TEST_F(PurchasesScreensTest, TheEditorSendsTheOrderWithoutItsPaymentStatus) {
    auto* editor = new PurchaseOrderEditor(&window, std::nullopt, patientHooks());
    editor->ui::Dialog::open();
    ASSERT_TRUE(test::spinUntil([&] { return editor->suppliersLoaded(); }));
    editor->addItem(tea(), "3", "2.00", "10", "box", "12");
    editor->supplierField()->setValue(supplierId());
    editor->statusField()->setValue("approved");
    EXPECT_EQ(editor->findChild<QWidget*>(QStringLiteral("paymentField")), nullptr);
    ASSERT_TRUE(saveAndWait(editor).saved);

    Json body;
    for (const auto& r : server.requests())
        if (r.method == "POST" && r.path == "/api/v1/purchase-orders") body = r.json();
    ASSERT_TRUE(body.is_object());
    QStringList keys;
    for (const auto& [key, value] : body.items()) keys << QString::fromStdString(key);
    EXPECT_EQ(keys, QStringList({"supplierId", "orderDate", "expectedDeliveryDate", "status", "shippingCost",
                                 "notes", "terms", "items"}));
    EXPECT_EQ(body["supplierId"], supplierId().toStdString());
    EXPECT_EQ(body["status"], "pending");
    EXPECT_TRUE(body["notes"].is_null()) << "an empty notes field is none";
    const Json& line = body["items"][0];
    EXPECT_EQ(line["productId"], "101");
    EXPECT_EQ(line["quantity"], 3.0);
    EXPECT_EQ(line["unitCost"], 2.0);
    EXPECT_EQ(line["taxRate"], 10.0);
    EXPECT_EQ(line["unitType"], "box");
    EXPECT_EQ(line["conversionFactor"], 12.0);
    EXPECT_EQ(server.shop().collection("purchase_orders").back()["paymentStatus"], "unpaid");
}

// A new order starts as a draft with VAT, dated today and due in a week; an edit starts
// from the order, VAT on exactly when it carries tax.
TEST_F(PurchasesScreensTest, TheEditorStartsFromItsDefaultsOrFromTheOrder) {
    auto* editor = new PurchaseOrderEditor(&window, std::nullopt, patientHooks());
    editor->ui::Dialog::open();
    EXPECT_EQ(editor->statusField()->value(), "draft");
    EXPECT_TRUE(editor->vatBox()->isChecked());
    EXPECT_EQ(editor->referenceField()->text(), "Auto-generated");
    EXPECT_EQ(editor->subtitleText(), kv::tr("purchase_order_subtitle"));
    EXPECT_EQ(editor->saveButton()->text(), kv::tr("create_order"));
    const PurchaseOrder made = editor->orderToSave();
    EXPECT_EQ(made.orderDate.date(), QDate::currentDate());
    ASSERT_TRUE(made.expectedDeliveryDate);
    EXPECT_EQ(made.expectedDeliveryDate->date(), QDate::currentDate().addDays(7));
    // The header's close icon closes it without a save.
    auto* close = editor->findChild<QAbstractButton*>(QStringLiteral("headerClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_TRUE(editor->isFinished());
    EXPECT_FALSE(editor->saved());

    for (const double tax : {0.0, 3.5}) {
        PurchaseOrder draft = orderOf("draft");
        draft.taxAmount = Money::fromDouble(tax);
        draft.paymentStatus = "overdue";
        auto* edit = new PurchaseOrderEditor(&window, draft, patientHooks());
        edit->ui::Dialog::open();
        EXPECT_EQ(edit->vatBox()->isChecked(), tax > 0);
        EXPECT_EQ(edit->statusField()->value(), "draft");
        EXPECT_EQ(edit->orderToSave().paymentStatus, "overdue") << "the order's own payment status stays";
        EXPECT_EQ(edit->referenceField()->text(), draft.orderNumber);
        EXPECT_EQ(edit->subtitleText(), "Update order #" + draft.orderNumber);
        EXPECT_EQ(edit->saveButton()->text(), kv::tr("update_order"));
        edit->reject();
    }
}

// An edited order's shipping is counted in the total though no field shows it; the line fields keep
// the leading part of what is typed.
TEST_F(PurchasesScreensTest, TheEditorCountsTheShippingAndCutsWhatIsTyped) {
    PurchaseOrder draft = orderOf("draft");
    PurchaseOrderItem line = draft.items.at(0);
    line.orderedQuantity = 4;
    line.unitCost = ExactAmount::of(25);
    line.taxRate = 0;
    draft.items = {line};
    draft.taxAmount = Money::fromDouble(0);
    draft.shippingCost = Money::fromDouble(15);
    auto* editor = new PurchaseOrderEditor(&window, draft, patientHooks());
    editor->ui::Dialog::open();
    EXPECT_EQ(editor->totalsText(), "TOTAL HT  100.00    TOTAL TTC  115.00");

    editor->vatBox()->click();
    ui::TextField* quantity = editor->quantityField(0);
    quantity->clear();
    QTest::keyClicks(quantity, "12.345");
    EXPECT_EQ(quantity->text(), "12.34");
    EXPECT_EQ(editor->lines()[0].orderedQuantity, 12.34) << "the line holds what the field shows";
    ui::TextField* rate = editor->rateField(0);
    rate->clear();
    QTest::keyClicks(rate, "7.55");
    EXPECT_EQ(rate->text(), "7.5");
    EXPECT_EQ(editor->lines()[0].taxRate, 7.5);
    editor->reject();
}

// While the save is under way a layer covers the editor; a refusal takes it away and leaves every
// entry where it was.
TEST_F(PurchasesScreensTest, TheEditorIsBusyWhileItSavesAndKeepsItsEntriesWhenRefused) {
    auto* editor = new PurchaseOrderEditor(&window, std::nullopt, patientHooks());
    editor->ui::Dialog::open();
    ASSERT_TRUE(test::spinUntil([&] { return editor->suppliersLoaded(); }));
    editor->addItem(tea(), "2", "3.00", "20", "single", {});
    const QString supplier = supplierId();
    editor->supplierField()->setValue(supplier);
    // The supplier goes before the reply comes: the back office refuses the order.
    server.shop().remove("suppliers", Json(supplier.toStdString()));
    editor->saveButton()->click();
    EXPECT_TRUE(editor->isBusy());
    EXPECT_TRUE(editor->busyLayer()->isVisible());
    ASSERT_TRUE(test::spinUntil([&] { return !editor->isBusy(); }));
    EXPECT_TRUE(editor->lastMessage().startsWith("Failed: ")) << editor->lastMessage().toStdString();
    EXPECT_GT(editor->lastMessage().size(), QString("Failed: ").size()) << "with the server's words";
    EXPECT_FALSE(editor->saved());
    EXPECT_FALSE(editor->isFinished());
    EXPECT_FALSE(editor->busyLayer()->isVisible());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_EQ(editor->lines().size(), 1u);
    EXPECT_EQ(editor->supplierField()->value(), supplier);
}

// The body shows a spinner until the suppliers arrive, then the form; when they cannot be read it
// says why and offers to read them again.
TEST_F(PurchasesScreensTest, TheEditorOffersToReadTheSuppliersAgainWhenTheyCouldNotBeRead) {
    auto* loaded = new PurchaseOrderEditor(&window, std::nullopt, patientHooks());
    loaded->ui::Dialog::open();
    EXPECT_EQ(loaded->page(), PurchaseOrderEditor::Page::loading);
    ASSERT_TRUE(test::spinUntil([&] { return loaded->suppliersLoaded(); }));
    EXPECT_EQ(loaded->page(), PurchaseOrderEditor::Page::form);
    loaded->reject();

    goOffline();
    auto* editor = new PurchaseOrderEditor(&window, std::nullopt,
                                           {.orders = orders,
                                            .suppliers = suppliers,
                                            .catalog = nullptr,
                                            .language = "en",
                                            .formatPrice = MoneyFormat::fixed({})});
    editor->ui::Dialog::open();
    ASSERT_TRUE(test::spinUntil([&] { return editor->retryButton()->isVisible(); }));
    EXPECT_EQ(editor->page(), PurchaseOrderEditor::Page::error);
    EXPECT_FALSE(editor->loadError().isEmpty());
    EXPECT_FALSE(editor->suppliersLoaded());
    comeBack();
    editor->retryButton()->click();
    EXPECT_EQ(editor->page(), PurchaseOrderEditor::Page::loading);
    ASSERT_TRUE(test::spinUntil([&] { return editor->suppliersLoaded(); }));
    EXPECT_EQ(editor->page(), PurchaseOrderEditor::Page::form);
    EXPECT_FALSE(editor->retryButton()->isVisible());
}

// A save without a supplier sends nothing: it says to choose one, and the supplier field says it is
// required until one is chosen.
TEST_F(PurchasesScreensTest, ASaveWithoutASupplierMarksTheFieldRequired) {
    auto* editor = new PurchaseOrderEditor(&window, std::nullopt, patientHooks());
    editor->ui::Dialog::open();
    ASSERT_TRUE(test::spinUntil([&] { return editor->suppliersLoaded(); }));
    editor->addItem(tea(), "1", "4.50", "20", "single", {});
    EXPECT_EQ(editor->supplierMessage(), "") << "nothing before a save";
    const auto before = server.requests().size();
    editor->saveButton()->click();
    EXPECT_EQ(editor->lastMessage(), kv::tr("snack_please_select_supplier"));
    EXPECT_EQ(editor->supplierMessage(), kv::tr("validate_required"));
    EXPECT_FALSE(editor->isBusy());
    test::spin(50);
    EXPECT_EQ(server.requests().size(), before);
    ui::DropDown* field = editor->supplierField();
    field->setCurrentIndex(field->findData(supplierId()));  // as the user's choice
    EXPECT_EQ(editor->supplierMessage(), "");
}

// A save refused for want of a supplier, offline too, says so in a red error notice: the error sign
// beside its words drawn whole, never the green check of a save that went through, at a small and a
// common till size, in every language.
TEST_F(PurchasesScreensTest, ASaveRefusedForWantOfASupplierSaysSoAsAnError) {
    test::InterfaceLanguage language;
    const QString errorSign(QChar(ui::icon::codepoint("error_outline")));
    const QString check(QChar(ui::icon::codepoint("check_circle")));
    bool offline = false;
    for (const test::TillScreen& c : test::tillScreens()) {
        SCOPED_TRACE(c.name());
        if (std::exchange(offline, false)) comeBack();
        language.set(c.language);
        QWidget screen;
        auto clock = std::make_shared<test::FakeClock>();
        ui::NoticeQueue::of(&screen).setClock(clock);  // the notice stays until it is read
        ASSERT_TRUE(test::showAt(screen, c.size));
        auto* editor = new PurchaseOrderEditor(&screen, std::nullopt, patientHooks());
        editor->ui::Dialog::open();
        ASSERT_TRUE(test::spinUntil([&] { return editor->suppliersLoaded(); }));
        editor->addItem(tea(), "1", "4.50", "20", "single", {});
        goOffline();
        offline = true;
        editor->saveButton()->click();

        const ui::Notice* notice = ui::NoticeQueue::of(&screen).current();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text, kv::tr("snack_please_select_supplier"));
        QWidget* shown = ui::NoticeQueue::of(&screen).currentWidget();
        ASSERT_NE(shown, nullptr);
        // Its ground, left of the icon in either direction, once it has faded in.
        const QPoint ground(ui::NoticeQueue::kShadow + 4, shown->height() / 2);
        ASSERT_TRUE(test::spinUntil([&] { return qAlpha(test::render(*shown).pixel(ground)) == 255; }));
        EXPECT_EQ(QColor(test::render(*shown).pixel(ground)).name(),
                  ui::roles::noticeColor(ui::roles::NoticeTone::error).name())
            << "the error's red";
        const std::vector<test::DrawnText> drawn = test::DrawnTexts::of(*shown);
        const QRectF inside = QRectF(shown->rect())
                                  .adjusted(ui::NoticeQueue::kShadow, ui::NoticeQueue::kShadow,
                                            -ui::NoticeQueue::kShadow, -ui::NoticeQueue::kShadow);
        const auto drawnAs = [&](const QString& text) {
            return std::find_if(drawn.begin(), drawn.end(),
                                [&](const test::DrawnText& t) { return t.text == text; });
        };
        EXPECT_TRUE(drawnAs(errorSign) != drawn.end()) << "the error sign is not drawn";
        EXPECT_TRUE(drawnAs(check) == drawn.end()) << "a refusal shows the check";
        const auto words = drawnAs(notice->text);
        ASSERT_NE(words, drawn.end()) << "the words are not drawn whole";
        EXPECT_TRUE(inside.contains(words->box)) << "the words run out of the notice";
        editor->reject();
    }

    // An order without lines is refused the same way.
    if (offline) comeBack();
    QWidget screen;
    ASSERT_TRUE(test::showAt(screen, test::tillScreens().front().size));
    auto* editor = new PurchaseOrderEditor(&screen, std::nullopt, patientHooks());
    editor->ui::Dialog::open();
    ASSERT_TRUE(test::spinUntil([&] { return editor->suppliersLoaded(); }));
    editor->supplierField()->setValue(supplierId());
    editor->saveButton()->click();
    const ui::Notice* notice = ui::NoticeQueue::of(&screen).current();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text, kv::tr("snack_add_at_least_one_item"));
    EXPECT_EQ(notice->ground, ui::roles::noticeColor(ui::roles::NoticeTone::error));
    EXPECT_EQ(notice->icon, "error_outline");
    editor->reject();
}

// The editor shows its dates as the lists do, the day first, in every language; an order without an
// expected delivery says so in the interface's language.
TEST_F(PurchasesScreensTest, TheEditorsDatesReadAsTheListsInEveryLanguage) {
    PurchaseOrder draft = orderOf("draft");
    const QDate today = QDate::currentDate();
    const QDate day(today.year(), today.month(), 25);
    draft.orderDate = QDateTime(day, QTime(10, 0));
    draft.expectedDeliveryDate = QDateTime(day.addDays(2), QTime(0, 0));
    PurchaseOrder undated = draft;
    undated.expectedDeliveryDate.reset();
    const QString month = QStringLiteral("%1/%2").arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.year());
    const std::pair<const char*, const char*> languages[] = {
        {"fr", "jj/mm/aaaa"}, {"ar", "يوم/شهر/سنة"}, {"en", "dd/mm/yyyy"}};
    for (const auto& [language, noDate] : languages) {
        SCOPED_TRACE(language);
        localeHook() = [language] { return std::optional<QString>(QString::fromLatin1(language)); };
        auto* editor = new PurchaseOrderEditor(&window, draft, patientHooks());
        editor->ui::Dialog::open();
        EXPECT_EQ(editor->orderDateButton()->text(), "25/" + month);
        EXPECT_EQ(editor->expectedDateButton()->text(), "27/" + month);
        editor->reject();
        auto* withoutDate = new PurchaseOrderEditor(&window, undated, patientHooks());
        withoutDate->ui::Dialog::open();
        EXPECT_EQ(withoutDate->expectedDateButton()->text(), QString::fromUtf8(noDate));
        withoutDate->reject();
    }
    localeHook() = nullptr;
}
