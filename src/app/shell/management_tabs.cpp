/*
 * Joins the management panel to the features that fill it. openManagementPanel() shows the panel
 * with the tabs from standardPanelTabs() and ties a follower of the offline queue to it. The tabs
 * get functions that open editors, details and print previews, and these look their services up in
 * the locator when they run, not when the tabs are registered. Catalogue edits and received goods
 * both refresh local data through pullCatalogueNow().
 */
#include "app/shell/management_tabs.h"

#include <QLoggingCategory>
#include <set>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/queue_replayer.h"
#include "core/ui/provider_scope.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"
#include "features/documents/presentation/print_preview_dialog.h"
#include "features/orders/presentation/orders_tab.h"
#include "features/purchases/presentation/widgets/purchase_order_detail_dialog.h"
#include "features/purchases/presentation/widgets/purchase_order_editor.h"
#include "features/purchases/presentation/widgets/purchases_tab.h"
#include "features/sales/presentation/quote_editor/open_quote_editor.h"
#include "features/sales/presentation/tabs/sales_tabs.h"
#include "features/selling/presentation/widgets/selling_user.h"
#include "features/staff/presentation/shifts_tab.h"
#include "features/staff/presentation/users_tab.h"
#include "features/sync/domain/sync_repository.h"
#include "features/units/presentation/units_tab.h"

Q_LOGGING_CATEGORY(lcCataloguePull, "kortiva.sync.catalogue")

namespace kv {
namespace {

// The panel's tabs whose lists show the records of a queued write.
const char* tabOf(const QString& entity) {
    if (entity == QLatin1String("quote")) return "quotes";
    if (entity == QLatin1String("invoice")) return "invoices";
    if (entity == QLatin1String("purchase_order")) return "purchases";
    if (entity == QLatin1String("unit")) return "units";
    if (entity == QLatin1String("user")) return "users";
    if (entity == QLatin1String("product")) return "products";
    if (entity == QLatin1String("category")) return "categories";
    // Writes of any other entity have no list here, and the follower skips them.
    return nullptr;
}

// While the panel is open, a replay of the offline queue that sent writes, or had some refused,
// reads the lists they belong to again: what was waiting is now the server's, or shows why not.
class QueueFollower : public QObject {
public:
    // The panel is the parent, so Qt deletes the follower, and the subscription it holds, together
    // with the panel that panel_ points to.
    QueueFollower(ManagementPanel* panel, OfflineQueueService& queue) : QObject(panel), panel_(panel) {
        replays_ = queue.replays().listen([this](const ReplayReport& report) {
            // A set, so that a list is read once per replay however many writes touched it: three
            // quotes sent and a fourth refused while being converted reload "quotes" once and
            // "invoices" once.
            std::set<QString> tabs;
            for (const auto* ops : {&report.sent, &report.refused}) {
                for (const QueuedOp& op : *ops) {
                    if (const char* tab = tabOf(op.entity)) tabs.insert(QString::fromLatin1(tab));
                    // A quote made into an invoice shows in the invoices.
                    if (op.operation == QLatin1String("convert_to_invoice"))
                        tabs.insert(QStringLiteral("invoices"));
                }
            }
            for (const QString& tab : tabs) panel_->reload(tab);
        });
    }

private:
    ManagementPanel* panel_;
    Subscription replays_;
};

}  // namespace

// Gives a function that starts a pull and returns without waiting for its end; the outcome arrives
// through the callback. The repository is asked for at each pull.
CataloguePull pullCatalogueNow(std::function<std::shared_ptr<SyncRepository>()> sync) {
    return [sync = std::move(sync)](std::function<void(bool pulled)> pulled) {
        // The repository and the callback are parameters, not captures: a coroutine keeps its
        // parameters in its own frame, while captures would die with this temporary lambda at the
        // first suspension.
        [[maybe_unused]] auto work = [](std::shared_ptr<SyncRepository> repository,
                                        std::function<void(bool)> pulled) -> QCoro::Task<> {
            bool done = false;
            try {
                // Waits for its turn on the repository's run lock. The guard lives to the end of
                // the try block, so it is already gone when the callback runs below.
                const auto guard = co_await repository->runLock().lock();
                co_await repository->syncCatalog();
                done = true;
            } catch (const std::exception& e) {
                // Nothing awaits this task, so an exception would reach nobody: it is logged here,
                // and the caller learns of it as false.
                qCWarning(lcCataloguePull).noquote()
                    << QStringLiteral("The catalogue's changes wait for the next pull: %1")
                           .arg(QString::fromUtf8(e.what()));
            }
            // The callback may be empty, as it is after a goods receipt.
            if (pulled) pulled(done);
        }(sync(), std::move(pulled));
    };
}

std::function<void(const PurchaseOrder&)> pullStockAfterReceipt(
    std::function<std::shared_ptr<SyncRepository>()> sync) {
    // Which order was received does not matter: the pull fetches the catalogue's changes as a
    // whole, and no one is told how it ended.
    return [pull = pullCatalogueNow(std::move(sync))](const PurchaseOrder&) { pull({}); };
}

PurchasesContext standardPurchasesContext() {
    return PurchasesContext{
        .formatPrice = {},
        .view =
            [](QWidget* host, const PurchaseOrder& order, std::shared_ptr<PurchaseOrderBloc> machine) {
                // Filled in at each opening, so the currency is the one the settings hold at that
                // moment.
                PurchaseOrderDetailDialog::Hooks hooks{
                    .machine = std::move(machine),
                    .formatPrice = {},
                    .print =
                        [](QWidget* at, const PurchaseOrder& o) {
                            PrintPreviewDialog::present(at, PrintableDocument(PurchaseOrderPrint{o}));
                        },
                    .currency = sl().get<AppSettings>()->currency(),
                    .goodsReceived = pullStockAfterReceipt([] { return sl().get<SyncRepository>(); }),
                };
                PurchaseOrderDetailDialog::open(host, order, std::move(hooks));
            },
        .edit =
            [](QWidget* host, std::optional<PurchaseOrder> order, std::function<void()> done) {
                PurchaseOrderEditor::Hooks hooks{
                    .orders = sl().get<PurchaseOrderRepository>(),
                    .suppliers = sl().get<SupplierRepository>(),
                    .catalog = sl().get<PosRepository>(),
                    .language = sl().get<AppSettings>()->locale(),
                    .formatPrice = {},
                    .readAgain = done,
                };
                PurchaseOrderEditor::open(host, std::move(order), std::move(hooks), [done](bool saved) {
                    // An editor closed without saving leaves the list as it was.
                    if (saved && done) done();
                });
            },
        .refusedWrites = RefusedWrites::ofApplication(),
    };
}

std::shared_ptr<const PanelTabRegistry> standardPanelTabs() {
    auto registry = std::make_shared<PanelTabRegistry>();
    addCatalogTabs(*registry, pullCatalogueNow([] { return sl().get<SyncRepository>(); }));
    addUnitsTab(*registry);
    addOrdersTab(*registry);
    addUsersTab(*registry);
    addShiftsTab(*registry);
    // One set of hooks serves both the quotes and the invoices tab.
    const SalesTabHooks sales{
        .openQuoteEditor =
            [](QWidget* host, std::optional<Quote> quote, bool readOnly, std::function<void(bool)> closed) {
                // Read-only wins over everything else; otherwise a given quote is edited and none
                // means a new one. The mode has to be worked out before the quote is moved into
                // the call below.
                const QuoteEditorMode mode = readOnly ? QuoteEditorMode::view
                                             : quote  ? QuoteEditorMode::edit
                                                      : QuoteEditorMode::create;
                openQuoteEditor(host, mode, std::move(quote), nullptr, std::move(closed));
            },
        .printInvoice =
            [](QWidget* host, const Invoice& invoice) {
                PrintPreviewDialog::present(host, InvoicePrint{invoice});
            },
        .refusedWrites = RefusedWrites::ofApplication(),
    };
    addQuotesTab(*registry, sales);
    addInvoicesTab(*registry, sales);
    // Passes a function rather than a finished context, so the context is made when the tab asks
    // for it.
    addPurchasesTab(*registry, [] { return standardPurchasesContext(); });
    return registry;
}

void openManagementPanel(QWidget* rail) {
    const std::shared_ptr<AuthBloc> auth = ui::lookup<AuthBloc>(rail);
    // The session holds the sign-in machine itself and asks it for the user at each call, so a
    // change of user is seen while the panel is open. Where the rail's scope provides no such
    // machine, there is no user.
    PanelSession session{
        .user = [auth]() -> std::optional<User> { return auth ? sellingUser(*auth) : std::nullopt; },
        .settingsBranch = [] { return sl().get<AppSettings>()->branchName().value_or(QString()); },
    };
    ManagementPanel* panel = ManagementPanel::show(rail, standardPanelTabs(), std::move(session));
    // Without a panel, or without a registered queue, there is nothing to follow, and the panel
    // works without it. The follower is not kept here because the panel owns it.
    if (panel && sl().isRegistered<OfflineQueueService>())
        new QueueFollower(panel, *sl().get<OfflineQueueService>());
}

}  // namespace kv
