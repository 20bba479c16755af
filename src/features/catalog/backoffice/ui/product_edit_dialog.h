#pragma once

#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/ui/editor_dialog.h"
#include "core/ui/editor_round_trip.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/catalog/backoffice/product_pricing.h"
#include "features/records/category.h"
#include "features/records/product.h"

class QTabWidget;
class QLabel;

namespace kv {

namespace ui {
class ChoiceChip;
class DetailRow;
class DropDown;
class Form;
class StartLabel;
class TextArea;
class TextField;
class ToggleRow;
class Button;
}  // namespace ui

// The product editor: General, Pricing, Variants or Bundle by type, Inventory. It only collects
// and checks; the opener sends its answer, and closes it once the answer is kept. It opens on what is kept of the product (productEditStart:
// the back office's own settings included) and every value it takes reaches the answer; the variants
// are shown, not edited. The selling and cost prices are kept in step with the tax rate
// (ProductPricing), the margins follow every keystroke, a rate the standard list lacks stays its own
// choice, and a stored picture is shown only from a web address.
class ProductEditDialog : public ui::EditorDialog {
    Q_OBJECT
public:
    using Answer = std::function<void(std::optional<ProductEditResult>)>;

    ProductEditDialog(QWidget* host, std::optional<Product> product, std::vector<Category> categories,
                      Answer answer);
    ~ProductEditDialog() override;

    static ProductEditDialog* open(QWidget* host, std::optional<Product> product,
                                   std::vector<Category> categories, Answer answer);

    // What Save would answer now (without checking the form).
    ProductEditResult result() const;
    // Checks the required fields, shows their messages and, when they pass, answers (the opener saves
    // the answer and closes the editor once it is kept).
    bool save();

    QTabWidget* tabs() const { return tabs_; }
    QStringList tabTitles() const;
    void setType(const QString& type);
    QString type() const { return type_; }
    void setTaxRate(double rate);
    void setHtMode(bool ht);
    ProductPricing::Margins margins() const;
    bool showsBelowCostWarning() const;
    void pickPicture(const QString& path);
    void removePicture();
    std::optional<QString> pickedPicture() const { return picked_; }
    std::optional<QString> storedPicture() const { return stored_; }

private:
    QWidget* generalPage();
    QWidget* pricingPage();
    QWidget* variantsPage();
    QWidget* bundlePage();
    QWidget* inventoryPage();
    void rebuildTabs();
    void recalculateAll();
    void refreshFigures();
    void refreshPicture();
    void refreshTypeChips();

    std::optional<Product> product_;
    std::vector<Category> categories_;
    ui::EditorAnswers<ProductEditResult> answer_;
    QString language_;
    QString type_ = QStringLiteral("standard");
    std::vector<TaxChoice> taxes_;
    ProductPricing prices_;
    bool htMode_ = false;
    bool updating_ = false;
    std::optional<QString> picked_;
    std::optional<QString> stored_;
    bool storedRemoved_ = false;  // the stored picture was removed
    std::optional<Json> startDescription_;
    std::vector<ProductVariant> variants_;

    QTabWidget* tabs_ = nullptr;
    ui::StartLabel* badge_ = nullptr;
    std::map<QString, ui::ChoiceChip*> typeChips_;
    std::map<QString, ui::TextField*> names_;
    std::map<QString, ui::TextArea*> descriptions_;
    ui::TextField* sku_ = nullptr;
    ui::TextField* barcode_ = nullptr;
    QWidget* scale_ = nullptr;
    ui::TextField* plu_ = nullptr;
    ui::DropDown* format_ = nullptr;
    ui::TextField* brand_ = nullptr;
    QWidget* preview_ = nullptr;  // the picture box, made again whenever the picture changes
    ui::Button* choose_ = nullptr;
    ui::Button* remove_ = nullptr;
    ui::DropDown* category_ = nullptr;
    ui::DropDown* saleUnit_ = nullptr;
    ui::DropDown* purchaseUnit_ = nullptr;
    ui::ToggleRow* forSale_ = nullptr;
    ui::ToggleRow* rawMaterial_ = nullptr;
    ui::ToggleRow* pos_ = nullptr;
    ui::ToggleRow* web_ = nullptr;
    ui::ToggleRow* invoiceable_ = nullptr;
    ui::ToggleRow* active_ = nullptr;
    ui::ToggleRow* stockable_ = nullptr;
    ui::ToggleRow* weighed_ = nullptr;
    bool isActive_ = true, isStockable_ = true, isWeighed_ = false, isForSale_ = true, isRawMaterial_ = false,
         isSoldInPos_ = true, isSoldOnWeb_ = false, isInvoiceable_ = true;
    ui::DropDown* tax_ = nullptr;
    ui::ChoiceChip* ttcChip_ = nullptr;
    ui::ChoiceChip* htChip_ = nullptr;
    ui::TextField* sellingHt_ = nullptr;
    ui::TextField* sellingTtc_ = nullptr;
    ui::TextField* costHt_ = nullptr;
    ui::TextField* costTtc_ = nullptr;
    ui::TextField* minPrice_ = nullptr;
    ui::TextField* wholesale_ = nullptr;
    QWidget* warning_ = nullptr;
    std::vector<ui::DetailRow*> marginRows_;
    std::vector<ui::DetailRow*> overviewRows_;
    ui::Form* identity_ = nullptr;
    ui::Form* selling_ = nullptr;
    QWidget* general_ = nullptr;
    QWidget* pricing_ = nullptr;
    ui::StartLabel* statusChip_ = nullptr;
    QString minStock_ = QStringLiteral("0"), maxStock_ = QStringLiteral("0"),
            reorderPoint_ = QStringLiteral("5"), reorderQty_ = QStringLiteral("10");
};

}  // namespace kv
