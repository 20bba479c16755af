/*
 * Offers the products, categories and inventory tabs to the management panel and runs the editors
 * they open. Registration stores functions only: the repository and the queue are looked up when a
 * tab is made or an action is used. The products and categories tabs share one freshness object,
 * which the toolbar's new-record editors also call after a save with an unknown outcome. Each
 * editor works on the categories as they were when it opened, and keeps one request id for its
 * saves.
 */
#include "features/catalog/backoffice/ui/catalog_tabs.h"

#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/queue_replayer.h"
#include "core/offline/queued_op.h"
#include "core/ui/editor_round_trip.h"
#include "core/ui/queued_marks_view.h"
#include "features/backoffice/presentation/machine_tab.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/backoffice/presentation/save_outcome.h"
#include "features/catalog/backoffice/catalog_saves.h"
#include "features/catalog/backoffice/ui/catalog_dialogs.h"
#include "features/catalog/backoffice/ui/category_edit_dialog.h"
#include "features/catalog/backoffice/ui/product_edit_dialog.h"
#include "features/database/pos_database.h"

namespace kv {
namespace {

// The categories as the local table holds them now (a watch delivers at once).
std::vector<Category> currentCategories(PosRepository& repository) {
    std::vector<Category> categories;
    // The callback writes into the local vector by reference, which works because the first
    // delivery happens inside this call. An error is swallowed and leaves the list empty, so the
    // editor opens without categories.
    Subscription once = repository.watchCategories([&](const std::vector<Category>& c) { categories = c; },
                                                   [](std::exception_ptr) {});
    // Must come before the return: a later delivery would write into a vector that no longer
    // exists.
    once.cancel();
    return categories;
}

// Each tab gets its own reader, over the one database of the service locator.
std::shared_ptr<CatalogReads> makeReads() {
    return std::make_shared<CatalogReads>(sl().get<PosDatabase>());
}

}  // namespace

// An absent `product` means a new one; the same optional is given to the form and to saveProduct,
// and picks the "created" or "updated" text. The callbacks hold copies, because the form is
// answered and saved after this function has returned.
void openProductEditor(QWidget* host, std::shared_ptr<PosRepository> repository,
                       std::optional<Product> product, std::function<void()> readAgain) {
    const std::vector<Category> categories = currentCategories(*repository);
    // The editor's one request id: saved again after a 500, a new product is made once.
    const QString requestId = QueuedOp::newRequestId();
    [[maybe_unused]] auto work = ui::editAndSave<ProductEditResult>(
        host,
        {.open = [host, product, categories](ui::EditorAnswer<ProductEditResult> answer) -> ui::Dialog* {
             return ProductEditDialog::open(host, product, categories, std::move(answer));
         },
         .save = [repository, product,
                  requestId](ProductEditResult r) { return saveProduct(repository, product, r, requestId); },
         .doneText = product ? kv::tr("product_updated") : kv::tr("product_created"),
         .readAgain = std::move(readAgain),
         .named =
             [](const ProductEditResult& r) {
                 // The SKU goes with the name here, whereas a category is named by its name alone.
                 return namedWithCode(textIn(r.name, catalogLanguage()), r.sku);
             },
         //% "The product was made as “%1”. Your changes were not saved: edit it to change them."
         .madeAsText = kv::tr("product_made_as_first_sent")});
}

void openCategoryEditor(QWidget* host, std::shared_ptr<PosRepository> repository,
                        std::optional<Category> category, std::function<void()> readAgain) {
    const std::vector<Category> categories = currentCategories(*repository);
    // Made outside the save callback, so that a save repeated from this editor carries the same
    // id. Opening the editor again makes another.
    const QString requestId = QueuedOp::newRequestId();
    [[maybe_unused]] auto work = ui::editAndSave<CategoryEditResult>(
        host,
        {.open = [host, category, categories](ui::EditorAnswer<CategoryEditResult> answer) -> ui::Dialog* {
             return CategoryEditDialog::open(host, category, categories, std::move(answer));
         },
         .save = [repository, category, requestId](
                     CategoryEditResult r) { return saveCategory(repository, category, r, requestId); },
         .doneText = category ? kv::tr("category_updated") : kv::tr("category_created"),
         .readAgain = std::move(readAgain),
         .named = [](const CategoryEditResult& r) { return textIn(r.name, catalogLanguage()); },
         //% "The category was made as “%1”. Your changes were not saved: edit it to change them."
         .madeAsText = kv::tr("category_made_as_first_sent")});
}

void showCatalogRefusal(QWidget* host, const std::optional<QueuedMark>& mark,
                        std::shared_ptr<PosRepository> repository) {
    // A write that is merely waiting shows nothing. The test for a mark also protects the
    // dereference below.
    if (!mark || !mark->isRefused()) return;
    RefusedWrites refused = RefusedWrites::ofApplication();
    // Replaces the application's discard for this dialog alone, so that the repository can also
    // put the local tables right. The captured pointer keeps the repository alive for as long as
    // the choice can be made.
    refused.discard = [repository](const QString& opId) { return repository->discardQueuedWrite(opId); };
    // The tab draws its rows again when the queue changes.
    ui::openRefusedWrite(host, *mark, refused, {});
}

void addCatalogTabs(PanelTabRegistry& registry, CataloguePull pullCatalogue) {
    const auto repository = [] { return sl().get<PosRepository>(); };
    // The queue is optional: when none is registered the tabs receive null, their default, and
    // work without waiting or refused marks.
    const auto queue = []() -> std::shared_ptr<OfflineQueueService> {
        return sl().isRegistered<OfflineQueueService>() ? sl().get<OfflineQueueService>() : nullptr;
    };
    // One for the catalogue both tabs show, for as long as the tabs are offered; it follows the
    // connection from the first tab made on (following again replaces the earlier watch).
    const auto freshness = std::make_shared<CatalogueFreshness>(std::move(pullCatalogue));
    const auto fresh = [freshness] {
        readAgainOnReturn(*freshness);
        return freshness;
    };
    // Given to the editors as `readAgain`: after an error that may hide a successful creation, the
    // catalogue is pulled so that the lists can show the record.
    const auto readAgain = [freshness] { freshness->pullAfterUnknownOutcome(); };
    // The toolbar action passes std::nullopt, which opens the editor on a new product. The panel
    // itself is the host, so the editor does not depend on the tab's widget.
    registry.addTab({
        .key = QStringLiteral("products"),
        .loading = TabLoading::byItself,
        .make = [repository, queue, fresh](ManagementPanel&, QWidget* parent) -> PanelTab* {
            return new ProductsTab(repository(), makeReads(), parent, queue(), fresh());
        },
        .actions = {{"add", KV_TR_NOOP("new_product"),
                     [repository, readAgain](ManagementPanel& panel) {
                         openProductEditor(&panel, repository(), std::nullopt, readAgain);
                     }}},
        .machineLoad = {},
    });
    // Receives the same freshness object as the products tab, so a pull that fails or succeeds
    // counts for both.
    registry.addTab({
        .key = QStringLiteral("categories"),
        .loading = TabLoading::byItself,
        .make = [repository, queue, fresh](ManagementPanel&, QWidget* parent) -> PanelTab* {
            return new CategoriesTab(repository(), makeReads(), parent, queue(), fresh());
        },
        .actions = {{"add", KV_TR_NOOP("new_category"),
                     [repository, readAgain](ManagementPanel& panel) {
                         openCategoryEditor(&panel, repository(), std::nullopt, readAgain);
                     }}},
        .machineLoad = {},
    });
    // Takes neither the queue nor the freshness object, so its rows carry no offline marks and it
    // shows no out-of-date notice. The refresh action finds the tab by key, so the text given to
    // reload() must equal the key above.
    registry.addTab({
        .key = QStringLiteral("inventory"),
        .loading = TabLoading::byItself,
        .make = [repository](ManagementPanel&, QWidget* parent) -> PanelTab* {
            return new InventoryTab(repository(), makeReads(), parent);
        },
        .actions = {{"refresh", KV_TR_NOOP("refresh"),
                     [](ManagementPanel& panel) { panel.reload(QStringLiteral("inventory")); }}},
        .machineLoad = {},
    });
}

}  // namespace kv
