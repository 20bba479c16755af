/*
 * Adapts the repository's watched queries to the listeners of the catalogue machine. Category
 * queries and filtered product queries each get a repository watch of their own. Unfiltered
 * product queries meet in one hub, which holds the watch, its last list and the listeners: the
 * first listener creates it, later ones receive the last list at once, and the last to leave
 * cancels the watch.
 */
#include "features/pos/presentation/bloc/catalog/catalog_source.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcCatalogSource, "kortiva.pos.catalog")

namespace kv {

namespace {

// An exception_ptr can be inspected only by rethrowing it, and `error` must not be null. The
// second handler keeps exceptions of other types from escaping into the caller.
void logFailure(const char* what, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCWarning(lcCatalogSource) << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcCatalogSource) << what << "failed";
    }
}

// An empty search text counts as none. Any real restriction, weighedOnly included, must give
// false, or its listener would receive the shared unfiltered list.
bool isEveryProduct(const ProductQuery& query) {
    return !query.categoryId && (!query.searchText || query.searchText->isEmpty()) && !query.weighedOnly;
}

// Has to be owned by a shared_ptr, as repositoryCatalogSource does: the subscriptions of the
// shared watch refer back to the source through weak_from_this().
class RepositoryCatalogSource final : public CatalogSource,
                                      public std::enable_shared_from_this<RepositoryCatalogSource> {
public:
    explicit RepositoryCatalogSource(std::shared_ptr<PosRepository> repository)
        : repository_(std::move(repository)) {}

    Subscription watchCategories(CategoriesListener onCategories) override {
        return repository_->watchCategories(
            [onCategories = std::move(onCategories)](const std::vector<Category>& categories) {
                onCategories(categories);
            },
            [](std::exception_ptr error) { logFailure("the category query", error); });
    }

    Subscription watchProducts(ProductQuery query, ProductsListener onProducts) override {
        if (isEveryProduct(query)) return watchEveryProduct(std::move(onProducts));
        return repository_->watchProducts(
            std::move(query),
            [onProducts = std::move(onProducts)](const std::vector<Product>& products) {
                // No code index is made for a filtered list here; codeIndex() builds one if it is
                // asked for.
                onProducts(ProductList(products));
            },
            [](std::exception_ptr error) { logFailure("the product query", error); });
    }

private:
    // The one watch of every product, while anyone listens to it.
    struct EveryProduct {
        Subscription watch;
        // Unset until the first delivery, which tells "nothing read yet" from an empty catalogue.
        std::optional<ProductList> last;
        Broadcast<ProductList> listeners;
    };

    Subscription watchEveryProduct(ProductsListener onProducts) {
        if (!every_) {
            auto hub = std::make_shared<EveryProduct>();
            // The hub owns the watch and the watch owns this listener, so a strong pointer in the
            // listener would keep the hub alive in a cycle.
            std::weak_ptr<EveryProduct> weak = hub;
            every_ = hub;
            // A delivery made during this call finds no listeners yet, but it stays in `last` and
            // is handed over below.
            hub->watch = repository_->watchProducts(
                {},
                [weak](const std::vector<Product>& products) {
                    auto h = weak.lock();
                    if (!h) return;
                    // The list of every product is what the scanner looks codes up in: its index is
                    // made with it, not at the first scan.
                    h->last = ProductList(products);
                    h->last->indexCodes();
                    h->listeners.emit(*h->last);
                },
                [](std::exception_ptr error) { logFailure("the product query", error); });
        }
        auto hub = every_;
        // Listening starts before the current list is handed over, so no delivery falls between
        // the two.
        auto listening = std::make_shared<Subscription>(hub->listeners.listen(onProducts));
        // The current list at once, as a watch of its own would deliver it.
        if (hub->last) onProducts(*hub->last);
        std::weak_ptr<RepositoryCatalogSource> self = weak_from_this();
        // The own listener goes first, so the count shows only the others: with two listeners the
        // first cancel leaves one and stops there, the second leaves none and ends the watch.
        return Subscription([self, hub, listening] {
            listening->cancel();
            if (hub->listeners.listenerCount() > 0) return;
            hub->watch.cancel();
            // The source may be gone before its subscriptions, hence the weak pointer. The
            // comparison keeps a newer hub from being dropped by a subscription of an older one.
            if (auto source = self.lock(); source && source->every_ == hub) source->every_.reset();
        });
    }

    std::shared_ptr<PosRepository> repository_;
    // Null while nobody watches every product.
    std::shared_ptr<EveryProduct> every_;
};

}  // namespace

std::shared_ptr<CatalogSource> repositoryCatalogSource(std::shared_ptr<PosRepository> repository) {
    return std::make_shared<RepositoryCatalogSource>(std::move(repository));
}

}  // namespace kv
