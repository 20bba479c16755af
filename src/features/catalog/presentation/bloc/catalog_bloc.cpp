/*
 * Keeps the catalogue screen's state: the categories, the chosen filter and search, and one page
 * of products. The watches never change the state themselves; their listeners add events, and the
 * handlers for those events emit the new state. Each change of filter, search or page goes through
 * subscribeToProducts, which ends the current product watch and opens another. The page asked for
 * is remembered at once, while the page shown changes only when its products are delivered.
 */
#include "features/catalog/presentation/bloc/catalog_bloc.h"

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
    // Up to three products are written out in full; a page of 60 becomes "[60 products]", which
    // keeps the event and state texts short.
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
    return QStringLiteral(
               "CatalogEvent.productsUpdated(products: %1, total: %2, offset: %3, again: %4, pending: %5)")
        .arg(listText(products))
        .arg(total)
        .arg(offset)
        .arg(again ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(pending ? QStringLiteral("true") : QStringLiteral("false"));
}

QString CatalogState::toString() const {
    return QStringLiteral(
               "CatalogState(categories: %1, products: %2, productCount: %3, selectedCategoryId: %4, "
               "searchQuery: %5, currentPage: %6, itemsPerPage: %7, loading: %8)")
        .arg(listText(categories), listText(products), QString::number(productCount),
             categoryIdText(selectedCategoryId), searchQuery)
        .arg(currentPage)
        .arg(itemsPerPage)
        .arg(loading ? QStringLiteral("true") : QStringLiteral("false"));
}

CatalogBloc::CatalogBloc(std::shared_ptr<PosRepository> repository)
    : CatalogBloc(repositoryCatalogSource(std::move(repository))) {}

CatalogBloc::CatalogBloc(std::shared_ptr<CatalogSource> source)
    : Bloc(CatalogState{}), source_(std::move(source)) {}

CatalogBloc::~CatalogBloc() = default;

// Both watches are cancelled before the base closes, so their listeners stop adding events first.
void CatalogBloc::close() {
    categories_.cancel();
    products_.cancel();
    Bloc::close();
}

QCoro::Task<> CatalogBloc::on(const CatalogStarted&, Emit) {
    if (isClosed()) co_return;
    // A repeated start replaces the category watch instead of adding a second one. The product
    // watch restarts at the first page with the filter and search already in the state.
    categories_.cancel();
    categories_ = source_->watchCategories(
        [this](std::vector<Category> categories) { add(CatalogCategoriesUpdated{std::move(categories)}); });
    subscribeToProducts(state(), 0);
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogFilterByCategory& event, Emit emit) {
    CatalogState next = state();
    next.selectedCategoryId = event.categoryId;
    // Emitted before the new watch opens, so the selection shows at once while the previous
    // products stay until a delivery replaces them. The page goes back to 0 because the old
    // position means nothing in another list.
    emit(next);
    subscribeToProducts(next, 0);
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogSearch& event, Emit emit) {
    CatalogState next = state();
    next.searchQuery = event.query;
    emit(next);
    subscribeToProducts(next, 0);
    co_return;
}

void CatalogBloc::subscribeToProducts(const CatalogState& state, int page) {
    if (isClosed()) return;
    products_.cancel();
    requestedPage_ = page;
    // The number is raised before the watch opens because a watch may deliver at once, from within
    // watchProducts. Each listener keeps its own number, so a late delivery from an earlier watch
    // no longer matches and is dropped.
    const quint64 query = ++productsQuery_;
    // Page 2 with 60 items per page asks for offset 120 and limit 60. The page is widened to 64
    // bits before multiplying, so the product is not limited to the range of int.
    ProductQuery filter{.categoryId = state.selectedCategoryId,
                        .offset = std::int64_t{page} * state.itemsPerPage,
                        .limit = state.itemsPerPage};
    if (!state.searchQuery.isEmpty()) filter.searchText = state.searchQuery;
    // Counts this watch's deliveries. It is shared because std::function may copy the listener,
    // and the copies must go on counting together.
    auto deliveries = std::make_shared<int>(0);
    products_ = source_->watchProducts(filter, [this, query, deliveries](const ProductPage& page) {
        if (query != productsQuery_) return;  // a query replaced since
        if (page.pending) {
            // Returns without counting, so the real page that follows a pending one still passes
            // as the first delivery.
            add(CatalogProductsUpdated{.offset = page.offset, .pending = true});
            return;
        }
        // The first page of a watch has again = false, and each later one has again = true, which
        // tells the handler that the data changed under an open page.
        add(CatalogProductsUpdated{.products = ProductList(page.products),
                                   .total = page.total,
                                   .offset = page.offset,
                                   .again = (*deliveries)++ > 0});
    });
}

QCoro::Task<> CatalogBloc::on(const CatalogCategoriesUpdated& event, Emit emit) {
    CatalogState next = state();
    next.categories = event.categories;
    emit(std::move(next));
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogProductsUpdated& event, Emit emit) {
    if (event.pending) {
        // Nothing is known of the matching products until the page comes: no page to show.
        CatalogState next = state();
        // Categories, filter and search are kept; only the page's own fields are cleared.
        next.products = ProductList();
        next.productCount = 0;
        next.currentPage = 0;
        next.loading = true;
        emit(std::move(next));
        co_return;
    }
    // The stored products changed under a later page (or it no longer exists): back to the first.
    if (event.offset > 0 && (event.again || event.offset >= event.total)) {
        // Nothing is emitted here; the first page's own delivery updates the state. With 60 items
        // per page and a total that fell to 120, page 2 (offset 120) is past the end and leads
        // here. The new watch has offset 0, which this branch never accepts, so it cannot loop.
        subscribeToProducts(state(), 0);
        co_return;
    }
    CatalogState next = state();
    next.products = event.products;
    next.productCount = event.total;
    // Reverses the multiplication in subscribeToProducts: offset 120 with 60 per page is page 2.
    // The page size must be above zero and the same in both places.
    next.currentPage = static_cast<int>(event.offset / next.itemsPerPage);
    next.loading = false;
    emit(std::move(next));
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogNextPage&, Emit) {
    // Steps from the page asked for, not the one shown, so two quick presses go from 0 to 2 even
    // before page 1 arrives. The upper bound comes from the last count delivered.
    if (requestedPage_ < state().pageCount() - 1) subscribeToProducts(state(), requestedPage_ + 1);
    co_return;
}

QCoro::Task<> CatalogBloc::on(const CatalogPreviousPage&, Emit) {
    // The first page is the lower bound; going back from it opens no new watch.
    if (requestedPage_ > 0) subscribeToProducts(state(), requestedPage_ - 1);
    co_return;
}

}  // namespace kv
