/*
 * Adapts the catalogue repository to the source interface that the catalogue machine follows. Both
 * watches hand the repository a listener and an error handler, and return its subscription to the
 * caller. A failed watch ends in the log and never reaches the listener, while an exception from a
 * lookup by code passes through to the caller.
 */
#include "features/catalog/presentation/bloc/catalog_source.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcCatalogSource, "kortiva.pos.catalog")

namespace kv {

namespace {

void logFailure(const char* what, const std::exception_ptr& error) {
    // An exception_ptr can only be read by rethrowing it, so `error` must not be null. The
    // catch-all logs exceptions of other types, which carry no text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCWarning(lcCatalogSource) << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcCatalogSource) << what << "failed";
    }
}

class RepositoryCatalogSource final : public CatalogSource {
public:
    explicit RepositoryCatalogSource(std::shared_ptr<PosRepository> repository)
        : repository_(std::move(repository)) {}

    Subscription watchCategories(CategoriesListener onCategories) override {
        return repository_->watchCategories(
            [onCategories = std::move(onCategories)](const std::vector<Category>& categories) {
                // The listener takes its vector by value, so each delivery copies the categories
                // here.
                onCategories(categories);
            },
            [](std::exception_ptr error) { logFailure("the category query", error); });
    }

    Subscription watchProducts(ProductQuery query, PageListener onPage) override {
        return repository_->watchProducts(std::move(query), std::move(onPage), [](std::exception_ptr error) {
            logFailure("the product query", error);
        });
    }

    std::optional<CodeMatch> findByCode(const QString& code) override {
        return repository_->findByCode(code);
    }

private:
    std::shared_ptr<PosRepository> repository_;
};

}  // namespace

std::shared_ptr<CatalogSource> repositoryCatalogSource(std::shared_ptr<PosRepository> repository) {
    return std::make_shared<RepositoryCatalogSource>(std::move(repository));
}

}  // namespace kv
