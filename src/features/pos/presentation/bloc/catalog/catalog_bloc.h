#pragma once

#include <memory>

#include "core/state/bloc.h"
#include "features/pos/domain/repositories/pos_repository.h"
#include "features/pos/presentation/bloc/catalog/catalog_event.h"
#include "features/pos/presentation/bloc/catalog/catalog_source.h"
#include "features/pos/presentation/bloc/catalog/catalog_state.h"

namespace kv {

// The selling screen's live view of the local catalogue. Once started it follows three queries at
// once: every category, every product, and the products of the chosen category and search text;
// each delivery replaces its list in the state. A delivery of the filtered list returns the grid to
// its first page (after a filter or search change, and after any change of the stored products); the
// page events move within the pages there are.
//
// A filter or search change shows at once in the state and replaces the filtered query; at most one
// filtered query is open, and a delivery of a query that was replaced is dropped. Closing cancels the
// queries (categories, filtered, every product), then closes the machine.
class CatalogBloc : public Bloc<CatalogBloc, CatalogEvent, CatalogState> {
public:
    explicit CatalogBloc(std::shared_ptr<PosRepository> repository);
    explicit CatalogBloc(std::shared_ptr<CatalogSource> source);
    ~CatalogBloc() override;

    void close() override;

    QCoro::Task<> on(const CatalogStarted& event, Emit emit);
    QCoro::Task<> on(const CatalogFilterByCategory& event, Emit emit);
    QCoro::Task<> on(const CatalogSearch& event, Emit emit);
    QCoro::Task<> on(const CatalogCategoriesUpdated& event, Emit emit);
    QCoro::Task<> on(const CatalogProductsUpdated& event, Emit emit);
    QCoro::Task<> on(const CatalogAllProductsUpdated& event, Emit emit);
    QCoro::Task<> on(const CatalogNextPage& event, Emit emit);
    QCoro::Task<> on(const CatalogPreviousPage& event, Emit emit);

private:
    void subscribeToProducts(const CatalogState& state);

    std::shared_ptr<CatalogSource> source_;
    Subscription categories_, products_, allProducts_;
    // Which filtered query is the open one; deliveries of an older one are dropped.
    quint64 productsQuery_ = 0;
};

}  // namespace kv
