#pragma once

#include <memory>

#include "core/state/bloc.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/catalog/presentation/bloc/catalog_event.h"
#include "features/catalog/presentation/bloc/catalog_source.h"
#include "features/catalog/presentation/bloc/catalog_state.h"

namespace kv {

// The selling screen's live view of the local catalogue. Once started it follows two queries: every
// category, and the page on screen of the products of the chosen category and search text (twelve
// products and how many match, never the whole catalogue). Each delivery replaces its part of the
// state.
//
// A filter or search change shows at once in the state and opens the first page of the new filtered
// query; the grid shows page 0 when it arrives. The page events open the next or previous page
// (within the pages there are); the state moves to it when it arrives. A change of the stored
// products delivers the open page again, which returns the grid to its first page. While a search
// cannot be answered yet (its texts are being prepared off the window's thread) the state is
// loading, with no products, until its page comes. At most one
// filtered query is open, and a delivery of a query that was replaced is dropped. Closing cancels the
// queries (categories, then filtered), then closes the machine.
//
// Scans look codes up through findByCode, one code at a time.
class CatalogBloc : public Bloc<CatalogBloc, CatalogEvent, CatalogState> {
public:
    explicit CatalogBloc(std::shared_ptr<PosRepository> repository);
    explicit CatalogBloc(std::shared_ptr<CatalogSource> source);
    ~CatalogBloc() override;

    void close() override;

    // The product (and variant) whose code is exactly `code` (see CatalogSource::findByCode).
    std::optional<CodeMatch> findByCode(const QString& code) const { return source_->findByCode(code); }

    QCoro::Task<> on(const CatalogStarted& event, Emit emit);
    QCoro::Task<> on(const CatalogFilterByCategory& event, Emit emit);
    QCoro::Task<> on(const CatalogSearch& event, Emit emit);
    QCoro::Task<> on(const CatalogCategoriesUpdated& event, Emit emit);
    QCoro::Task<> on(const CatalogProductsUpdated& event, Emit emit);
    QCoro::Task<> on(const CatalogNextPage& event, Emit emit);
    QCoro::Task<> on(const CatalogPreviousPage& event, Emit emit);

private:
    // Opens `page` of the filtered products of `state` in place of the open one.
    void subscribeToProducts(const CatalogState& state, int page);

    std::shared_ptr<CatalogSource> source_;
    Subscription categories_, products_;
    // Which filtered query is the open one; deliveries of an older one are dropped.
    quint64 productsQuery_ = 0;
    // The page last asked for (the state moves to it when it arrives).
    int requestedPage_ = 0;
};

}  // namespace kv
