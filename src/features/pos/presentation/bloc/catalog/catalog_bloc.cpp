/*
 * Turns catalogue events into states. The listeners of the watched queries never touch the state
 * themselves: they post an event, and its handler copies the current state, changes the copy and
 * emits it. Filter and search events also reopen the filtered query through subscribeToProducts,
 * whose deliveries come back as events in the same way. The text functions at the top write events
 * and states in readable form.
 */
#include "features/pos/presentation/bloc/catalog/catalog_bloc.h"

#include <QStringList>

namespace kv {

namespace {

QString categoryIdText(const std::optional<std::int64_t>& id) {
    return id ? QString::number(*id) : QStringLiteral("null");
}

QString listText(const std::vector<Category>& categories) {
    QStringList parts;
    for (const auto& c : categories) parts << c.toString();
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString listText(const ProductList& products) {
    // Up to three products are written out; four give "[4 products]". Categories are always
    // written in full.
    if (products.size() > 3) return QStringLiteral("[%1 products]").arg(products.size());
    QStringList parts;
    for (const auto& p : products) parts << p.toString();
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

QString CatalogFilterByCategory::toString() const {
    return QStringLiteral("CatalogEvent.filterByCategory(categoryId: %1)").arg(categoryIdText(categoryId));
}

QString CatalogSearch::toString() const {
    return QStringLiteral("CatalogEvent.search(query: ") + query + QLatin1Char(')');
}

QString CatalogCategoriesUpdated::toString() const {
    return QStringLiteral("CatalogEvent.categoriesUpdated(categories: ") + listText(categories) +
           QLatin1Char(')');
}

QString CatalogProductsUpdated::toString() const {
    return QStringLiteral("CatalogEvent.productsUpdated(products: ") + listText(products) + QLatin1Char(')');
}

QString CatalogAllProductsUpdated::toString() const {
    return QStringLiteral("CatalogEvent.allProductsUpdated(products: ") + listText(products) +
           QLatin1Char(')');
}

QString CatalogState::toString() const {
    return QStringLiteral(
               "CatalogState(categories: %1, products: %2, allProducts: %3, selectedCategoryId: %4, "
               "searchQuery: %5, currentPage: %6, itemsPerPage: %7)")
        .arg(listText(categories), listText(products), listText(allProducts),
             categoryIdText(selectedCategoryId), searchQuery)
        .arg(currentPage)
        .arg(itemsPerPage);
}

CatalogBloc::CatalogBloc(std::shared_ptr<PosRepository> repository)
    : CatalogBloc(repositoryCatalogSource(std::move(repository))) {}

// Opens no query yet; CatalogStarted opens all three.
CatalogBloc::CatalogBloc(std::shared_ptr<CatalogSource> source)
    : Bloc(CatalogState{}), source_(std::move(source)) {}

CatalogBloc::~CatalogBloc() = default;

// The listeners capture `this` and call add(), so the watches have to end before the base class
// closes.
void CatalogBloc::close() {
    categories_.cancel();
    products_.cancel();
    allProducts_.cancel();
    Bloc::close();
}

QCoro::Task<> CatalogBloc::on(const CatalogStarted&, Emit) {
    // A start handled after close() would open watches that nothing cancels any more.
    if (isClosed()) co_return;
    // Cancelled before it is reopened, so a second CatalogStarted replaces the watches instead of
    // doubling them.
    categories_.cancel();
    categories_ = source_->watchCategories(
        [this](std::vector<Category> categories) { add(CatalogCategoriesUpdated{std::move(categories)}); });
    allProducts_.cancel();
    allProducts_ = source_->watchProducts(
        {}, [this](ProductList products) { add(CatalogAllProductsUpdated{std::move(products)}); });
    // Uses the filter already in the state, so a category or search text chosen before the start
    // is kept.
    subscribeToProducts(state());
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogFilterByCategory& event, Emit emit) {
    CatalogState next = state();
    next.selectedCategoryId = event.categoryId;
    // Passed as a copy because subscribeToProducts still reads `next`. Until the new query
    // delivers, the state shows the new category beside the products of the old one.
    emit(next);
    subscribeToProducts(next);
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogSearch& event, Emit emit) {
    CatalogState next = state();
    // Clearing the search stores an empty text, for which subscribeToProducts leaves the query's
    // searchText unset.
    next.searchQuery = event.query;
    emit(next);
    subscribeToProducts(next);
    co_return;
}

void CatalogBloc::subscribeToProducts(const CatalogState& state) {
    if (isClosed()) return;
    products_.cancel();
    // Raised before the watch is opened, since the source may deliver during that very call and
    // the listener compares numbers at once. If query 4 is replaced by 5, a late delivery of 4
    // finds 5 here and is dropped.
    const quint64 query = ++productsQuery_;
    ProductQuery filter{.categoryId = state.selectedCategoryId};
    if (!state.searchQuery.isEmpty()) filter.searchText = state.searchQuery;
    products_ = source_->watchProducts(filter, [this, query](ProductList products) {
        if (query != productsQuery_) return;  // a query replaced since
        add(CatalogProductsUpdated{std::move(products)});
    });
}

QCoro::Task<> CatalogBloc::on(const CatalogCategoriesUpdated& event, Emit emit) {
    CatalogState next = state();
    next.categories = event.categories;
    emit(std::move(next));
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogProductsUpdated& event, Emit emit) {
    CatalogState next = state();
    next.products = event.products;
    // Reset in the same state as the new list, so no emitted state pairs a shorter list with a
    // page beyond its end.
    next.currentPage = 0;
    emit(std::move(next));
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogAllProductsUpdated& event, Emit emit) {
    CatalogState next = state();
    // The page is left alone, because the grid does not page through this list.
    next.allProducts = event.products;
    emit(std::move(next));
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogNextPage&, Emit emit) {
    // Pages count from 0: with three pages the last is 2, and 2 < 2 emits nothing. The count is
    // signed, so even zero pages would compare with -1 and stay put.
    if (state().currentPage < state().pageCount() - 1) {
        CatalogState next = state();
        ++next.currentPage;
        emit(std::move(next));
    }
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogPreviousPage&, Emit emit) {
    if (state().currentPage > 0) {
        CatalogState next = state();
        --next.currentPage;
        emit(std::move(next));
    }
    co_return;
}

}  // namespace kv
