#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/collections/form_pin.h"
#include "core/config/money_format.h"
#include "core/money/money.h"
#include "core/offline/queued_op.h"
#include "core/state/broadcast.h"
#include "core/ui/color_roles.h"
#include "core/ui/editor_dialog.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/purchases/data/purchase_repositories.h"
#include "features/purchases/domain/purchase_order_sums.h"

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QStandardItemModel;
class QVBoxLayout;

namespace kv {

namespace ui {
class Button;
class DropDown;
class EmptyState;
class Form;
class GridView;
class LoadingState;
class SearchField;
class TextArea;
class TextField;
class TickBox;
class TotalChip;
}  // namespace ui

// Creates a purchase order or edits a draft or pending one. Under its header (the truck, the title,
// what it does, the close icon) it shows a spinner while the suppliers are read, why they could not
// be read with a Retry, or the form: the supplier (from the back office's list; "Required" under it
// when a save finds none), the read-only reference, the status, the order and delivery dates, the
// "TVA" box, the lines (typed in place: quantity up to two decimals, unit cost two, rate one), the
// catalogue picker (a page of the catalogue at a time in a grid five tiles wide, searched on the
// catalogue's worker, never the whole catalogue in widgets) and the add-item dialog with its unit
// type and units per pack, the totals in cents as chips, and the notes. A new line takes the product's own tax rate (0 with VAT off) and no
// unit cost: the user types what the supplier charges. With VAT off the order is saved with every
// rate 0. The status chosen is saved as "draft" when it is draft and as "pending" otherwise (an
// order is approved, received or cancelled by its own actions, never by the editor); an edit keeps
// its lines' ids. The payment status is the order's own choice here, but the back office takes none
// with a create or an update (payments set it). One save button creates or updates; while it saves, a
// busy layer covers the editor. A save queued offline is said to be queued and closes the editor; a
// refusal keeps it open and says "Failed: " with the server's words. A create whose outcome is unknown
// (the back office may have made it) says so, keeps the editor open and has the list read again
// (Hooks::readAgain); it pins what it sent: saved again, the form sends that under the same request
// id, and when the form had changed meanwhile the notice says the order was made (or kept offline) as
// first sent and the changes were not saved.
class PurchaseOrderEditor : public ui::EditorDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::shared_ptr<PurchaseOrderRepository> orders;
        std::shared_ptr<SupplierRepository> suppliers;
        std::shared_ptr<PosRepository> catalog;
        QString language = QStringLiteral("en");
        MoneyFormat formatPrice;
        // After a create whose outcome is unknown, at once, the editor still open: the orders' list
        // reads again, to show what the back office holds.
        std::function<void()> readAgain = {};
    };
    static constexpr int kPickerPage = 20;

    PurchaseOrderEditor(QWidget* host, std::optional<PurchaseOrder> order, Hooks hooks);
    ~PurchaseOrderEditor() override;
    static PurchaseOrderEditor* open(QWidget* host, std::optional<PurchaseOrder> order, Hooks hooks,
                                     std::function<void(bool saved)> closed);

    bool isEdit() const { return editing_.has_value(); }
    bool saved() const { return saved_; }
    bool suppliersLoaded() const { return suppliersLoaded_; }
    const std::vector<PurchaseOrderItem>& lines() const { return lines_; }
    purchasing::OrderSums sums() const;
    // The totals chips as read: "TOTAL HT  20.00    TVA  4.00    TOTAL TTC  24.00".
    QString totalsText() const;
    ui::DropDown* supplierField() const { return supplier_; }
    // The message under the supplier (empty while none is shown).
    QString supplierMessage() const;
    ui::DropDown* statusField() const { return status_; }
    ui::TextField* referenceField() const { return reference_; }
    QString subtitleText() const;
    // The page the body shows: loading the suppliers, why they could not be read, or the form.
    enum class Page { loading, error, form };
    Page page() const;
    QString loadError() const;
    ui::Button* retryButton() const { return retry_; }
    ui::TickBox* vatBox() const { return vat_; }
    ui::Button* orderDateButton() const { return orderDateButton_; }
    ui::Button* expectedDateButton() const { return expectedButton_; }
    ui::TextField* quantityField(int line) const;
    ui::TextField* costField(int line) const;
    ui::TextField* rateField(int line) const;
    const std::vector<Product>& pickerProducts() const { return picked_; }
    // The picker's grid of the page's products, and whether it says there is none.
    ui::GridView* picker() const { return pickerView_; }
    bool pickerShowsNone() const;
    const QString& lastMessage() const { return lastMessage_; }

    void setOrderDate(QDate date);
    void setExpectedDate(std::optional<QDate> date);
    void setPickerSearch(const QString& text);
    // Shows or hides the catalogue picker (hidden when the editor opens).
    void setCatalogShown(bool shown);
    bool catalogShown() const;
    void addProduct(const Product& product);
    // The add-item dialog's line: product, quantity, unit cost, rate, unit type and units per pack.
    bool addItem(const Product& product, const QString& quantity, const QString& unitCost,
                 const QString& rate, const QString& unitType, const QString& unitsPerPack);
    void removeLine(int line);
    void openAddItemDialog();
    // The status an order is saved with when `chosen` is chosen: "draft" stays draft, any other
    // becomes "pending".
    static QString statusToSave(const QString& chosen);
    // The order the save hands to the repository.
    PurchaseOrder orderToSave() const;
    void save();

private:
    void buildHeader();
    QWidget* buildPicker();
    QCoro::Task<> loadSuppliers();
    QCoro::Task<> submit(PurchaseOrder order);
    void watchPage();
    void showPage(const ProductPage& page);
    void rebuildLines();
    void refreshTotals();
    void tell(const QString& text, ui::roles::NoticeTone tone);
    QString price(double amount) const;  // a catalogue product's price
    QString price(Money amount) const;

    Hooks hooks_;
    std::optional<PurchaseOrder> editing_;
    std::vector<PurchaseOrderItem> lines_;
    int nextLine_ = 0;
    QDate orderDate_;
    std::optional<QDate> expectedDate_;
    bool saved_ = false;
    // A new order's client request id, one per form: saving again after an unknown outcome (a 500,
    // a reply that does not read) sends the same one, so the back office makes the order once.
    QString requestId_ = QueuedOp::newRequestId();
    // A new order as sent, told apart by the body it sends.
    struct SentOrder {
        PurchaseOrder order;
        Json body;
        bool operator==(const SentOrder& other) const { return body == other.body; }
    };
    // What a create the back office may have made sent: every later save of the form sends it.
    FormPin<SentOrder> pin_;
    bool suppliersLoaded_ = false;
    QString lastMessage_;
    QString search_;
    std::int64_t pageOffset_ = 0;
    std::int64_t pageTotal_ = 0;
    std::vector<Product> picked_;
    Subscription pageWatch_;

    ui::DropDown* supplier_ = nullptr;
    ui::DropDown* status_ = nullptr;
    ui::TextField* reference_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    ui::LoadingState* loading_ = nullptr;
    ui::EmptyState* error_ = nullptr;
    QWidget* form_ = nullptr;
    ui::Form* fields_ = nullptr;  // the order's own fields, above its lines
    QLabel* linesTitle_ = nullptr;
    QLabel* rateHead_ = nullptr;
    QWidget* picker_ = nullptr;
    ui::Button* orderDateButton_ = nullptr;
    ui::Button* expectedButton_ = nullptr;
    ui::TickBox* vat_ = nullptr;
    ui::TextArea* notes_ = nullptr;
    ui::SearchField* pickerSearch_ = nullptr;
    ui::GridView* pickerView_ = nullptr;
    QStandardItemModel* pickerModel_ = nullptr;
    QLabel* pickerNone_ = nullptr;
    ui::Button* previous_ = nullptr;
    ui::Button* next_ = nullptr;
    QVBoxLayout* linesColumn_ = nullptr;
    QHBoxLayout* totalsRow_ = nullptr;
    std::vector<ui::TotalChip*> totalChips_;
    std::vector<ui::TextField*> quantityFields_, costFields_, rateFields_;
    ui::Button* retry_ = nullptr;
};

}  // namespace kv
