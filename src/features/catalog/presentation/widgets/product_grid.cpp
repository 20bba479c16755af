/*
 * Turns the catalogue machine's state into one of three stacked pages (spinner, notice or card
 * grid) and turns clicks back into events for that machine or lines for the cart. Data flows one
 * way: a pager button or dot adds an event to catalog_, its listener calls render(), and render()
 * fills the model, the dots and the page info from the new state. A card click goes through tap(),
 * which hands the product to the CartSink directly or from a dialog's callback. The constructor
 * needs a CatalogBloc to be found from the parent, and it builds all the widgets before it
 * subscribes.
 */
#include "features/catalog/presentation/widgets/product_grid.h"

#include <QEvent>
#include <QStackedLayout>

#include <stdexcept>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/ui/button.h"
#include "core/ui/cached_product_image.h"
#include "core/ui/paged_grid.h"
#include "core/ui/provider_scope.h"
#include "core/ui/status_views.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/catalog/presentation/dialogs/product_variant_dialog.h"
#include "features/catalog/presentation/dialogs/weight_picker_dialog.h"
#include "features/catalog/presentation/logic/cart_sink.h"
#include "features/catalog/presentation/logic/page_dots.h"
#include "features/catalog/presentation/logic/product_choice.h"
#include "features/catalog/presentation/models/product_page_model.h"
#include "features/catalog/presentation/widgets/page_dots_bar.h"
#include "features/catalog/presentation/widgets/product_card_delegate.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

// A page of cards always fits the grid, from a 1024 × 600 window (small, squarer cards) to a
// 1920 × 1080 one (large cards filling the room).
const ui::GridView::TileRule kTiles{.maxTileWidth = 195,
                                    .spacing = 12,
                                    .aspect = 0.72,
                                    .hoverMs = 180,
                                    .fitCount = catalog_paging::kItemsPerPage,
                                    .maxAspect = 1.0};

void stylePagerButton(ui::Button* button) {
    button->setControlHeight(34);
    button->setIconPixelSize(20);
    button->setRadius(8);
    button->setColors({.ground = Qt::white,
                       .ink = QColor(n::n800),
                       .border = QColor(n::n300),
                       .disabledGround = QColor(n::n100),
                       .disabledInk = QColor(n::n300),
                       .disabledBorder = QColor(n::n200)});
}

}  // namespace

ProductGrid::ProductGrid(QWidget* parent, std::shared_ptr<AppSettings> settings)
    : QWidget(parent),
      catalog_(ui::lookup<CatalogBloc>(parent)),
      settings_(settings ? std::move(settings) : sl().get<AppSettings>()) {
    // Checked before any child widget is made, because the connections and render() below use
    // catalog_ without a null test.
    if (!catalog_) throw std::logic_error("ProductGrid needs the catalogue machine provided above it");
    setObjectName(QStringLiteral("ProductGrid"));

    stack_ = new QStackedLayout(this);
    empty_ = new ui::EmptyState("inventory_2", {.accent = QColor(n::n400)}, this);
    empty_->setObjectName(QStringLiteral("noProducts"));
    stack_->addWidget(empty_);
    loading_ = new ui::LoadingState({}, this);
    loading_->setObjectName(QStringLiteral("productsLoading"));
    stack_->addWidget(loading_);

    grid_ = new ui::PagedGrid(kTiles, catalog_paging::kItemsPerPage, this);
    // The model holds just the page on screen, so the buttons only signal a request; the page
    // number comes back through setPageInfo() in render().
    grid_->setExternalPaging(true);
    stylePagerButton(grid_->previousButton());
    stylePagerButton(grid_->nextButton());
    dots_ = new PageDotsBar;
    grid_->setPagerCentre(dots_);
    // The cast is unchecked: the pager bar's layout must be a QBoxLayout, or the calls on it are
    // undefined.
    auto* pager = static_cast<QBoxLayout*>(grid_->pagerBar()->layout());
    pager->setSpacing(8);
    grid_->pagerBar()->setContentsMargins(0, 12, 0, 0);

    // Weak, because the model is a child widget's object freed by the QWidget base, after the
    // settings_ member has already let go. The language then falls back to "en".
    std::weak_ptr<AppSettings> weakSettings = settings_;
    model_ = new ProductPageModel({.language =
                                       [weakSettings] {
                                           auto s = weakSettings.lock();
                                           return s ? s->locale() : QStringLiteral("en");
                                       },
                                   .price = MoneyFormat::following(weakSettings)},
                                  this);
    grid_->setModel(model_);
    pictures_ = new ui::ProductPictures({}, nullptr, this);
    grid_->view()->setItemDelegate(new ProductCardDelegate(pictures_, grid_->view()));
    stack_->addWidget(grid_);

    connect(grid_, &ui::PagedGrid::nextRequested, this, [this] { catalog_->add(CatalogNextPage{}); });
    connect(grid_, &ui::PagedGrid::previousRequested, this, [this] { catalog_->add(CatalogPreviousPage{}); });
    connect(dots_, &PageDotsBar::pageTapped, this, [this](int page) {
        // The machine moves one page at a time, so a jump becomes a run of single steps: a count
        // of 3 going forward adds CatalogNextPage three times. The count is taken once, before the
        // first event can change currentPage.
        const auto steps = catalog_paging::stepsToPage(page, catalog_->state().currentPage);
        for (int i = 0; i < steps.count; ++i) {
            if (steps.forward) {
                catalog_->add(CatalogNextPage{});
            } else {
                catalog_->add(CatalogPreviousPage{});
            }
        }
    });
    connect(grid_, &ui::PagedGrid::tileClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < model_->rowCount()) tap(model_->product(index.row()));
    });

    // Subscribed last, since render() touches every widget made above; the direct call then draws
    // the state the machine already has.
    subscription_ = catalog_->listen([this](const CatalogState&) { render(); });
    render();
}

ProductGrid::~ProductGrid() = default;

bool ProductGrid::showsGrid() const {
    return stack_->currentWidget() == grid_;
}

bool ProductGrid::showsLoading() const {
    return stack_->currentWidget() == loading_;
}

void ProductGrid::render() {
    const CatalogState& state = catalog_->state();
    const ProductList& page = state.products;
    // Tested before emptiness, so that a page that is empty only because it is still loading does
    // not show the "no products" notice.
    if (state.loading) {
        stack_->setCurrentWidget(loading_);
        model_->setProducts({});
        shownList_ = page;
        return;
    }
    if (page.empty()) {
        // Set on each pass rather than once in the constructor, which lets changeEvent() translate
        // the notice by calling render() again.
        empty_->setTexts(kv::tr("no_products_found"), kv::tr("try_adjusting_search_filter"));
        stack_->setCurrentWidget(empty_);
        model_->setProducts({});
        shownList_ = page;
        return;
    }
    // The state holds the page on screen; the model is reset only when another page arrives.
    if (!page.isSameListAs(shownList_)) {
        model_->setProducts(page.items());
        shownList_ = page;
    }
    // Worked out even when the same list stays on screen, as the product count or page size may
    // have changed without it.
    const auto pager = catalog_paging::pagerFor(static_cast<std::size_t>(state.productCount),
                                                state.currentPage, state.itemsPerPage);
    grid_->setPageInfo(state.currentPage, state.pageCount());
    grid_->pagerBar()->setVisible(pager.visible);
    dots_->setDots(pager.dots);
    stack_->setCurrentWidget(grid_);
}

// Without a CartSink above the grid the click does nothing. The dialog callbacks hold the cart
// weakly and the product by value, so an answer may come after the cart has gone or the model has
// moved to another page.
void ProductGrid::tap(const Product& product) {
    auto cart = ui::lookup<CartSink>(this);
    if (!cart) return;
    std::weak_ptr<CartSink> weakCart = cart;
    switch (product_choice::tapActionFor(product)) {
        case product_choice::TapAction::chooseVariant: {
            std::weak_ptr<AppSettings> settings = settings_;
            dialog_ = ProductVariantDialog::ask(
                this, product, MoneyFormat::following(settings),
                [weakCart, product](std::optional<ProductVariant> variant) {
                    auto sink = weakCart.lock();
                    if (!variant || !sink) return;
                    sink->addProduct({.product = product, .variant = std::move(variant), .quantity = 1.0});
                });
            break;
        }
        case product_choice::TapAction::askWeight:
            dialog_ =
                WeightPickerDialog::ask(this, product, [weakCart, product](std::optional<double> weight) {
                    auto sink = weakCart.lock();
                    // A cancelled dialog gives no weight, and zero or less is dropped too; a
                    // weight of 0.35 is added as quantity 0.35.
                    if (!weight || *weight <= 0 || !sink) return;
                    sink->addProduct({.product = product, .quantity = *weight});
                });
            break;
        case product_choice::TapAction::addOne:
            cart->addProduct({.product = product, .quantity = 1.0});
            break;
    }
}

void ProductGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        model_->refreshTexts();
        // The cards take their new texts from the model, so render() is needed only when the
        // notice or the spinner is showing.
        if (!showsGrid()) render();
    }
    QWidget::changeEvent(event);
}

}  // namespace kv
