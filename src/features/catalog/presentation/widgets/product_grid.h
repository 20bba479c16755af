#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "core/state/broadcast.h"
#include "core/ui/dialog.h"
#include "features/catalog/presentation/bloc/product_list.h"

class QStackedLayout;

namespace kv {

class AppSettings;
class CatalogBloc;
class PageDotsBar;
class ProductPageModel;
namespace ui {
class EmptyState;
class LoadingState;
class PagedGrid;
class ProductPictures;
}  // namespace ui

// The paged product grid below the category chips: the page of the catalogue's filtered products
// that the catalogue machine holds (twelve a page), painted as product cards by one delegate over a model of the page on screen (never a widget per
// product), as many columns as fit tiles at most 195 wide, 12 apart. With more than one page a row
// under the grid holds the previous button, the page dots and the next button; the catalogue machine
// owns the page, the grid only asks it to move. With no products, a notice instead of the grid;
// while the matching products are not known yet (the machine is loading), a spinner.
//
// A click on a card puts its product into the cart (the CartSink provided above): a product with
// variants after the variant dialog, a weighed one after the weight dialog, any other at once with
// quantity 1. A dialog that ends without an answer adds nothing.
class ProductGrid : public QWidget {
    Q_OBJECT
public:
    // The catalogue machine is the one provided above `parent`; `settings` defaults to the service
    // locator's (language and prices).
    explicit ProductGrid(QWidget* parent, std::shared_ptr<AppSettings> settings = nullptr);
    ~ProductGrid() override;

    ui::PagedGrid* grid() const { return grid_; }
    ui::EmptyState* emptyNotice() const { return empty_; }
    PageDotsBar* dots() const { return dots_; }
    ProductPageModel* model() const { return model_; }
    // Whether the grid (not the notice) is on screen.
    bool showsGrid() const;
    // Whether the spinner (the catalogue machine is loading) is on screen.
    bool showsLoading() const;

    // What a click on the card of `product` does.
    void tap(const Product& product);
    // The variant or weight dialog a tap opened, while it is open.
    ui::Dialog* openDialog() const { return dialog_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    std::shared_ptr<CatalogBloc> catalog_;
    std::shared_ptr<AppSettings> settings_;
    Subscription subscription_;
    ProductList shownList_;

    QStackedLayout* stack_ = nullptr;
    ui::EmptyState* empty_ = nullptr;
    ui::LoadingState* loading_ = nullptr;
    ui::PagedGrid* grid_ = nullptr;
    PageDotsBar* dots_ = nullptr;
    ProductPageModel* model_ = nullptr;
    ui::ProductPictures* pictures_ = nullptr;
    QPointer<ui::Dialog> dialog_;
};

}  // namespace kv
