#pragma once

// The quotes and invoices tabs over the real state machines and repositories against the demo shop's
// back office on 127.0.0.1, in a window with the management panel, the terminal's price format and a
// connectivity over a monitor driven by hand registered (the machines read their lists again when
// it says the connection came back, as the panel has them do); helpers to answer questions and read
// the notices.
#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include "../../../../core/connectivity/fake_connectivity_monitor.h"
#include "../../sales_fixture.h"
#include "core/config/app_settings.h"
#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "features/backoffice/presentation/machine_tab.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/sales/presentation/tabs/invoice_dialogs.h"
#include "features/sales/presentation/tabs/invoices_tab.h"
#include "features/sales/presentation/tabs/quotes_tab.h"
#include "plain_settings.h"

namespace kv::test {

class SalesTabsTest : public test::SalesFixture {
protected:
    QWidget window;
    ManagementPanel* panel = nullptr;
    std::shared_ptr<QuoteBloc> quoteBloc;
    std::shared_ptr<InvoiceBloc> invoiceBloc;
    std::shared_ptr<AppSettings> settings;
    std::shared_ptr<FakeConnectivityMonitor> monitor = std::make_shared<FakeConnectivityMonitor>();

    void SetUp() override {
        SalesFixture::SetUp();
        sl().reset();
        settings = plainAppSettings();
        sl().registerSingleton<AppSettings>(settings);
        const auto connectivity = std::make_shared<ConnectivityService>(monitor);
        connectivity->initialize();
        sl().registerSingleton<ConnectivityService>(connectivity);
        quoteBloc = std::make_shared<QuoteBloc>(quotes);
        invoiceBloc = std::make_shared<InvoiceBloc>(invoices);
        readAgainOnReturn(*quoteBloc);
        readAgainOnReturn(*invoiceBloc);
        window.resize(1280, 760);
        window.show();
        User owner;
        owner.id = 1;
        owner.role = QStringLiteral("branch_owner");
        panel = ManagementPanel::show(&window, std::make_shared<PanelTabRegistry>(),
                                      {[owner] { return std::optional(owner); }, {}});
    }
    void TearDown() override {
        quoteBloc->close();
        invoiceBloc->close();
        sl().reset();
    }

    QuotesTab* quotesTab(SalesTabHooks hooks = {}) {
        auto* tab = new QuotesTab(*panel, quoteBloc, std::move(hooks), panel);
        quoteBloc->add(LoadQuotes{});
        EXPECT_TRUE(test::spinUntil([&] { return quoteBloc->state().kind == DocumentKind::loaded; }));
        settle(tab);
        return tab;
    }
    InvoicesTab* invoicesTab(SalesTabHooks hooks = {}) {
        auto* tab = new InvoicesTab(*panel, invoiceBloc, std::move(hooks), panel);
        invoiceBloc->add(LoadInvoices{});
        EXPECT_TRUE(test::spinUntil([&] { return invoiceBloc->state().kind == DocumentKind::loaded; }));
        settle(tab);
        return tab;
    }

    // Waits until the tab shows the rows of its list, search and pill (worked out off this thread).
    template <class Tab>
    static void settle(Tab* tab) {
        EXPECT_TRUE(test::spinUntil([&] { return !tab->isWorking(); }));
    }

    // The notices posted in the window so far: the one shown and those waiting.
    QStringList notices() {
        QStringList all;
        auto& queue = ui::NoticeQueue::of(&window);
        if (const ui::Notice* n = queue.current()) all << n->text;
        all << queue.waiting();
        return all;
    }
    std::optional<QColor> noticeGround() {
        const ui::Notice* n = ui::NoticeQueue::of(&window).current();
        return n ? std::optional(n->ground) : std::nullopt;
    }
    void clearNotices() { ui::NoticeQueue::of(&window).clear(); }
    // The network goes, then comes back.
    void connectionReturns() {
        monitor->change({ConnectivityKind::None});
        monitor->change({ConnectivityKind::Wifi});
    }

    static QString paymentPath(const Invoice& invoice) {
        return QStringLiteral("/api/v1/invoices/%1/payment").arg(invoice.id);
    }
    // The reply of a back office that made the write, then answered with a server error.
    static fake::FakeReply madeThen500() { return fake::FakeReply::appliedThen500(); }
    // The same answered with a success whose body is a proxy's HTML page.
    static fake::FakeReply madeThenProxyPage() { return fake::FakeReply::appliedThenProxyPage(); }
    // The payment dialog of `invoice`, opened from `tab`, with `amount` recorded; waits for the
    // notice of its outcome.
    PaymentDialog* recordPayment(InvoicesTab* tab, const Invoice& invoice, const QString& amount) {
        tab->recordPayment(invoice);
        auto* dialog = open<PaymentDialog>();
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->amountField()->setText(amount);
        dialog->recordButton()->click();
        EXPECT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
        return dialog;
    }

    // Answers the question open now.
    void answer(bool yes) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* dialog = window.findChild<ui::Dialog*>();
        ASSERT_NE(dialog, nullptr);
        auto* button = dialog->findChild<QAbstractButton*>(yes ? "confirmButton" : "cancelButton");
        ASSERT_NE(button, nullptr);
        button->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T>
    T* open() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<T*>();
    }

    template <class R>
    static QStringList actionsOf(const RecordTableModel<R>& model, std::int64_t id) {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.record(row).id != id) continue;
            QStringList keys;
            const int last = model.columnCount() - 1;
            for (const QVariant& a : model.index(row, last).data(cellRole::actions).toList())
                keys << a.toMap().value("key").toString();
            return keys;
        }
        return {};
    }
};

}  // namespace kv::test
