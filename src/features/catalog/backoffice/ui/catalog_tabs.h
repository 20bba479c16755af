#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/collections/record_table_model.h"
#include "core/offline/queued_marks.h"
#include "core/state/broadcast.h"
#include "core/util/one_read_at_a_time.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/catalog/backoffice/catalog_reads.h"
#include "features/catalog/backoffice/catalogue_freshness.h"
#include "features/catalog/domain/pos_repository.h"

namespace kv {

class ManagementPanel;
class OfflineQueueService;
namespace ui {
class QueuedMarksFollower;
class LoadArea;
class Pager;
class RecordTableView;
class StatRow;
class FilterPills;
}  // namespace ui

// The management panel's catalogue tabs (products, categories, inventory) with their toolbar
// actions, over the catalogue repository of the service locator. `pullCatalogue` brings the back
// office's catalogue changes into the local tables the tabs show (the terminal's catalogue pull): a
// new product or category the back office may have made though it answered with an error is read
// through it, and when that pull fails the products and categories tabs say that they may be out of
// date until a pull succeeds (CatalogueFreshness: tried again when the connection comes back, and
// on the tab's refresh).
void addCatalogTabs(PanelTabRegistry& registry, CataloguePull pullCatalogue = {});

// The interface language ("en" when none is set).
QString catalogLanguage();

// What the back office said about a product's or category's write it refused, with the choice to
// send it again (the application's queue) or discard it (through the repository, which puts the
// values the server holds back in the local tables); nothing without a refusal.
void showCatalogRefusal(QWidget* host, const std::optional<QueuedMark>& mark,
                        std::shared_ptr<PosRepository> repository);

// Opens the product editor (a new product, or `product`), sends its result and shows the outcome:
// green when the server has it, orange when it waits offline (the editor then closes), red when it
// failed (the editor stays open, to be saved again). A new product's saves carry the editor's one
// client request id: saved again after a 500, it is made once, with what the first save sent (a
// change made to the form since is not saved, and the notice says so). After such a 500,
// `readAgain` runs at once, so that the list shows what the back office may have made.
void openProductEditor(QWidget* host, std::shared_ptr<PosRepository> repository,
                       std::optional<Product> product, std::function<void()> readAgain = {});
void openCategoryEditor(QWidget* host, std::shared_ptr<PosRepository> repository,
                        std::optional<Category> category, std::function<void()> readAgain = {});

// The products tab: three counters over the products the search matches, one page of them at a time
// (never the whole catalogue in the table), read on a worker and read again there after each write
// of the products, so that an edit never has the window's thread read the catalogue. With the
// offline queue, the products made while the back office could not be reached head the first page
// (productsMadeOffline), marked as waiting, and count in the figures until the queue has sent them
// and the server's record takes their place.
class ProductsTab : public PanelTab {
    Q_OBJECT
public:
    static constexpr std::int64_t kPageSize = 60;

    // With `queue`, a product whose writes wait in the offline queue is marked on its row (waiting,
    // or refused with the server's words and the choice to send it again or discard it). With
    // `freshness`, the list is marked while the catalogue may be out of date, and a refresh pulls it
    // again meanwhile.
    ProductsTab(std::shared_ptr<PosRepository> repository, std::shared_ptr<CatalogReads> reads,
                QWidget* parent, std::shared_ptr<OfflineQueueService> queue = nullptr,
                std::shared_ptr<CatalogueFreshness> freshness = nullptr);
    ~ProductsTab() override;

    void setSearchText(const QString& text) override;
    void reload() override;

    const RecordTableModel<Product>& model() const { return *model_; }
    ui::RecordTableView* table() const { return table_; }
    ui::Pager* pager() const { return pager_; }
    ui::LoadArea* area() const { return area_; }
    QString counterText(int index) const;
    // Whether the first page has come (a test or a benchmark waits for it).
    bool hasPage() const { return hasPage_; }
    bool countsReady() const { return countsReady_; }

    void showDetail(const Product& product);
    void edit(const Product& product);
    void copySku(const Product& product);
    void confirmDelete(const Product& product);

Q_SIGNALS:
    void pageShown();
    void countsShown();

private:
    void watch(std::int64_t offset);
    void readPage();
    void showPage(const ProductPage& page);
    // The page read last, with the products made offline over the first one.
    void showRows();
    void refreshCounts();
    QString categoryName(const Product& product) const;

    std::shared_ptr<PosRepository> repository_;
    std::shared_ptr<CatalogReads> reads_;
    std::shared_ptr<OfflineQueueService> queue_;
    ProductPage page_;
    std::vector<Product> madeOffline_;  // those shown over the first page
    QString search_;
    std::int64_t offset_ = 0;
    Subscription changes_, categories_;
    std::map<std::int64_t, QString> categoryNames_;
    std::optional<QString> loadError_;
    bool hasPage_ = false;
    OneReadAtATime pageReads_;
    bool pageCounting_ = false;  // the page shown did not count every product found
    bool countsReady_ = false;
    OneReadAtATime countReads_;
    RecordTableModel<Product>* model_;
    RecordFilterProxy* proxy_;
    ui::RecordTableView* table_;
    ui::LoadArea* area_;
    ui::Pager* pager_;
    ui::StatRow* counters_;
    std::unique_ptr<ui::QueuedMarksFollower> marks_;
    std::shared_ptr<CatalogueFreshness> freshness_;
    Subscription freshnessChanges_;
};

// The categories tab: counters, the table (category, parent, products, status, actions), the
// detail dialog, edit and delete.
class CategoriesTab : public PanelTab {
    Q_OBJECT
public:
    // With `queue`, marked as the products are, and the categories made while the back office could
    // not be reached (categoriesMadeOffline) listed first, marked as waiting, until the queue has
    // sent them and the server's record takes their place. `freshness` as for the products.
    CategoriesTab(std::shared_ptr<PosRepository> repository, std::shared_ptr<CatalogReads> reads,
                  QWidget* parent, std::shared_ptr<OfflineQueueService> queue = nullptr,
                  std::shared_ptr<CatalogueFreshness> freshness = nullptr);
    ~CategoriesTab() override;

    void setSearchText(const QString& text) override;
    void reload() override;

    const RecordTableModel<Category>& model() const { return *model_; }
    ui::RecordTableView* table() const { return table_; }
    QString counterText(int index) const;
    bool hasList() const { return hasList_; }
    ui::LoadArea* area() const { return area_; }

    void showDetail(const Category& category);
    void edit(const Category& category);
    void confirmDelete(const Category& category);

Q_SIGNALS:
    void listShown();

private:
    void render();
    void refreshCounts();
    // The stored categories with those made offline first.
    void showRows();

    std::shared_ptr<PosRepository> repository_;
    std::shared_ptr<CatalogReads> reads_;
    std::shared_ptr<OfflineQueueService> queue_;
    QString search_;
    Subscription categories_, products_;
    std::vector<Category> all_;
    std::map<std::int64_t, std::int64_t> counts_;
    std::optional<QString> loadError_;
    bool hasList_ = false;
    OneReadAtATime countReads_;
    RecordTableModel<Category>* model_;
    RecordFilterProxy* proxy_;
    ui::RecordTableView* table_;
    ui::LoadArea* area_;
    ui::StatRow* counters_;
    std::unique_ptr<ui::QueuedMarksFollower> marks_;
    std::shared_ptr<CatalogueFreshness> freshness_;
    Subscription freshnessChanges_;
};

// The inventory tab: one page of the products and variants that match the search and the filter,
// with the figures over every row that matches, read in SQL on a worker.
class InventoryTab : public PanelTab {
    Q_OBJECT
public:
    static constexpr std::int64_t kPageSize = 100;

    InventoryTab(std::shared_ptr<PosRepository> repository, std::shared_ptr<CatalogReads> reads,
                 QWidget* parent);
    ~InventoryTab() override;

    void setSearchText(const QString& text) override;
    void reload() override;
    void setFilter(InventoryFilter filter);

    const RecordTableModel<InventoryItem>& model() const { return *model_; }
    ui::RecordTableView* table() const { return table_; }
    ui::Pager* pager() const { return pager_; }
    ui::LoadArea* area() const { return area_; }
    QString counterText(int index) const;
    // Whether a page's rows have come, and its figures (which may come after them): a test or a
    // benchmark waits for them.
    bool isLoaded() const { return hasPage_; }
    bool hasFigures() const { return hasFigures_; }
    const InventoryPage& page() const { return page_; }

    void copySku(const InventoryItem& item);
    void adjust(const InventoryItem& item);

Q_SIGNALS:
    void pageShown();
    void figuresShown();

private:
    QCoro::Task<> load(std::int64_t offset);
    void showRows(const InventoryPage& page);
    void showFigures(InventoryPage page);
    bool showsNothingStored(const InventoryPage& page) const;

    std::shared_ptr<PosRepository> repository_;
    std::shared_ptr<CatalogReads> reads_;
    QString search_;
    InventoryFilter filter_ = InventoryFilter::all;
    InventoryPage page_;
    bool hasPage_ = false;
    bool hasFigures_ = false;
    std::optional<QString> loadError_;
    int generation_ = 0;
    std::shared_ptr<std::atomic<bool>> calledOff_ = std::make_shared<std::atomic<bool>>(false);
    RecordTableModel<InventoryItem>* model_;
    RecordFilterProxy* proxy_;
    ui::RecordTableView* table_;
    ui::LoadArea* area_;
    ui::Pager* pager_;
    ui::FilterPills* pills_;
    QWidget* header_;
    ui::StatRow* counters_;
};

}  // namespace kv
