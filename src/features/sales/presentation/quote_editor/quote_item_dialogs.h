#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/ui/dialog.h"
#include "core/ui/drop_down.h"
#include "features/sales/presentation/quote_editor/quote_editor_services.h"
#include "features/sales/presentation/quote_editor/quote_item_draft.h"

namespace kv {

class AppSettings;
namespace ui {
class TextField;
}  // namespace ui

// A drop-down that shows its hint (the placeholder text) in faint type while nothing is chosen.
class HintDropDown : public ui::DropDown {
    Q_OBJECT
public:
    using ui::DropDown::DropDown;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A figure typed into an item dialog: digits and "." only; text that does not read as a number (a
// lone point, two points) gives nothing.
std::optional<double> readFigure(const QString& text);

// "Add Quote Item": a product found by name or code (the catalogue's first matches, never the whole
// catalogue), quantity, unit price, tax rate, discount and its type. Choosing a product fills the
// unit price (net of the product's own tax) and the product's exact rate. "Add Item" adds the line
// when a product is chosen and quantity and price are above 0, else says why; it closes either way.
class AddQuoteItemDialog : public ui::Dialog {
    Q_OBJECT
public:
    using ProductWatch = decltype(QuoteEditorServices::products);

    AddQuoteItemDialog(QWidget* host, ProductWatch products, std::shared_ptr<AppSettings> settings,
                       std::function<void(const QuoteItemDraft&)> add);

    ui::TextField* searchField() const { return search_; }
    ui::DropDown* productBox() const { return productBox_; }
    ui::TextField* quantityField() const { return quantity_; }
    ui::TextField* priceField() const { return price_; }
    ui::TextField* taxField() const { return tax_; }
    ui::TextField* discountField() const { return discount_; }
    ui::DropDown* discountTypeBox() const { return discountType_; }
    void chooseProduct(const Product& product);
    // "Add Item".
    void addItem();

private:
    void watch(const QString& search);

    ProductWatch products_;
    std::shared_ptr<AppSettings> settings_;
    std::function<void(const QuoteItemDraft&)> add_;
    Subscription watch_;
    std::vector<Product> offered_;
    std::optional<Product> chosen_;
    ui::TextField* search_;
    ui::DropDown* productBox_;
    ui::TextField* quantity_;
    ui::TextField* price_;
    ui::TextField* tax_;
    ui::TextField* discount_;
    ui::DropDown* discountType_;
};

// "Edit Item": the line's quantity, unit price, tax rate, discount and type (the product stays). A
// figure left as it was shown keeps the line's exact value (a rate of 5.5 stays 5.5); a figure that
// does not read keeps it too. "Update" refuses a quantity or price not above 0 and stays open.
class EditQuoteItemDialog : public ui::Dialog {
    Q_OBJECT
public:
    EditQuoteItemDialog(QWidget* host, QuoteItemDraft draft,
                        std::function<void(const QuoteItemDraft&)> update);

    ui::TextField* quantityField() const { return quantity_; }
    ui::TextField* priceField() const { return price_; }
    ui::TextField* taxField() const { return tax_; }
    ui::TextField* discountField() const { return discount_; }
    ui::DropDown* discountTypeBox() const { return discountType_; }
    // "Update".
    void confirm();

private:
    QuoteItemDraft draft_;
    std::function<void(const QuoteItemDraft&)> update_;
    QString shownQuantity_, shownPrice_, shownTax_, shownDiscount_;
    ui::TextField* quantity_;
    ui::TextField* price_;
    ui::TextField* tax_;
    ui::TextField* discount_;
    ui::DropDown* discountType_;
};

// "Print Settings": the business name, address, phone and paper format of printed documents. Save
// writes them (every other receipt setting stays as stored), closes and calls `saved`; a failed
// write keeps the dialog open.
class QuotePrintSettingsDialog : public ui::Dialog {
    Q_OBJECT
public:
    QuotePrintSettingsDialog(QWidget* host, QuotePrintHeader header,
                             std::function<void(const QuotePrintHeader&)> save, std::function<void()> saved);

    ui::TextField* nameField() const { return name_; }
    ui::TextField* addressField() const { return address_; }
    ui::TextField* phoneField() const { return phone_; }
    ui::DropDown* formatBox() const { return format_; }
    void confirm();

private:
    QuotePrintHeader header_;
    std::function<void(const QuotePrintHeader&)> save_;
    std::function<void()> saved_;
    ui::TextField* name_;
    ui::TextField* address_;
    ui::TextField* phone_;
    ui::DropDown* format_;
};

}  // namespace kv
