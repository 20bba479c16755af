#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/collections/form_pin.h"
#include "core/offline/queued_op.h"
#include "core/state/broadcast.h"
#include "core/ui/editor_dialog.h"
#include "features/sales/domain/entities/quote.h"
#include "features/sales/domain/repositories/quote_repository.h"
#include "features/sales/presentation/quote_editor/quote_editor_services.h"
#include "features/sales/presentation/quote_editor/quote_item_draft.h"

class QAbstractButton;
class QGridLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kv {

class QuoteBloc;
struct Quote;
template <class R>
struct DocumentState;
using QuoteState = DocumentState<Quote>;
namespace ui {
class Button;
class DateField;
class DropDown;
class TextArea;
class TextField;
}  // namespace ui

// The quote editor: a new quote, an edit, or a look at a quote (read only). It loads the terminal's
// customers (Retry after a failure), shows the customer, reference, status, dates, the VAT switch,
// the lines with a paged catalogue picker and the add and edit dialogs, the totals, the notes and
// terms. Saving goes through the quote machine under a busy layer: a create or an update the server
// took, or one kept offline to be sent later, closes the editor with `saved` true (green, or the
// orange notice); a refusal clears the busy layer, shows the red "Error: " notice and keeps the
// input. A create whose outcome is unknown (the back office may have made it) says so, keeps the
// input, and pins what it sent: saved again, the form sends that under the same request id, and when
// the form had changed meanwhile the notice says the quote was made (or kept offline) as first sent
// and the changes were not saved. A quote is made only for a customer the back office knows, and never valid until a day
// before its own. In edit and view the quote as it was opened can be printed, copied as A4 text, and
// the merchant lines of printed documents set.
class QuoteCreateDialog : public ui::EditorDialog {
    Q_OBJECT
public:
    QuoteCreateDialog(QWidget* host, std::optional<Quote> quote, bool readOnly,
                      std::shared_ptr<QuoteBloc> quotes, QuoteEditorServices services,
                      std::function<void(bool saved)> done = {});
    ~QuoteCreateDialog() override;

    bool isCreate() const { return !quote_; }
    bool isEdit() const { return quote_ && !readOnly_; }
    bool isView() const { return quote_ && readOnly_; }

    // The editor's state, for tests and for the screens around it.
    bool isLoading() const { return loading_; }
    const std::optional<QString>& loadError() const { return loadError_; }
    const std::vector<QuoteItemDraft>& drafts() const { return drafts_; }
    const std::optional<Customer>& selectedCustomer() const { return selected_; }
    const QString& status() const { return status_; }
    bool vatOn() const { return vat_; }
    DocumentSums totals() const { return DocumentSums::of(drafts_, vat_); }
    QStringList totalsTexts() const;      // "LABEL: amount" per chip shown
    QStringList rowTexts(int row) const;  // PRODUCT, QTY, UNIT PRICE, DISC, [TVA %,] LINE TOTAL
    QString titleText() const;
    QString subtitleText() const;

    // What the controls do, for tests.
    void selectCustomer(std::int64_t id);
    void setStatus(const QString& status);
    void setVat(bool on);
    void setQuoteDate(const QDateTime& date);
    void setValidUntil(const QDateTime& date);
    void setNotes(const QString& notes);
    void setTerms(const QString& terms);
    void addProductFromCatalog(const Product& product);
    void removeDraft(int index);
    void replaceDraft(int index, const QuoteItemDraft& draft);
    void setCatalogOpen(bool open);
    bool isCatalogOpen() const { return catalogOpen_; }
    void setCatalogQuery(const QString& query);
    // The tiles of the picker's page on screen (name, then "price · sku").
    QStringList catalogTileTexts() const;
    QString catalogMessage() const;  // empty while tiles show
    void submit();
    void retry();
    ui::Dialog* showAddItemDialog();
    ui::Dialog* showEditItemDialog(int index);
    void printQuote();
    void downloadQuote();
    ui::Dialog* showPrintSettings();
    QAbstractButton* editQuoteButton() const { return editQuote_; }
    QAbstractButton* printButton() const { return printFooter_; }
    QList<QAbstractButton*> headerPrintButtons() const;

private:
    void build();
    void buildHeader(QVBoxLayout* column);
    QWidget* buildContent();
    QWidget* buildErrorState();
    QWidget* buildItemsSection(QWidget* parent);
    void loadData();
    void showBody();
    void renderItems();
    void renderCatalog();
    void watchCatalog();
    void onQuoteState(const QuoteState& state);
    void finishSaved(bool saved);
    void notice(const QString& text);
    QString money(Money amount) const;
    QString language() const;
    void openEdit();

    std::optional<Quote> quote_;
    bool readOnly_;
    std::shared_ptr<QuoteBloc> bloc_;
    QuoteEditorServices services_;
    std::function<void(bool)> done_;
    Subscription blocSub_, catalogSub_;
    bool saving_ = false;
    // The create's client request id, one per form: saving again after an unknown outcome (a 500, a
    // reply that does not read) sends the same one, so the back office makes the quote once.
    QString requestId_ = QueuedOp::newRequestId();
    // A create as sent, and the quote as a notice names it (customer and total).
    struct SentQuote {
        QuoteRequest request;
        QString name;
        bool operator==(const SentQuote& other) const { return request == other.request; }
    };
    // What a create the back office may have made sent: every later save of the form sends it.
    FormPin<SentQuote> pin_;
    QString sentName_;          // the quote as the last save sent it
    bool sentChanged_ = false;  // the last save sent pinned values, not the form's changed ones

    std::vector<Customer> customers_;
    bool loading_ = true;
    std::optional<QString> loadError_;
    std::optional<Customer> selected_;
    QString status_ = QStringLiteral("draft");
    bool vat_ = true;
    QDateTime quoteDate_;
    QDateTime validUntil_;
    std::vector<QuoteItemDraft> drafts_;
    bool catalogOpen_ = false;
    QString catalogQuery_;
    std::int64_t catalogPage_ = 0;
    std::optional<QuoteProductPage> catalogShown_;
    std::uint64_t loadTicket_ = 0;

    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QList<QAbstractButton*> headerPrints_;
    QStackedWidget* stack_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* contentPage_ = nullptr;
    ui::DropDown* customerBox_ = nullptr;
    ui::DropDown* statusBox_ = nullptr;
    ui::DateField* quoteDateField_ = nullptr;
    ui::DateField* validUntilField_ = nullptr;
    QAbstractButton* vatBox_ = nullptr;
    ui::TextArea* notes_ = nullptr;
    ui::TextArea* terms_ = nullptr;
    QLabel* countChip_ = nullptr;
    QWidget* picker_ = nullptr;
    ui::TextField* pickerSearch_ = nullptr;
    QGridLayout* tiles_ = nullptr;
    QLabel* pickerMessage_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    ui::Button* previousPage_ = nullptr;
    ui::Button* nextPage_ = nullptr;
    QStringList tileTexts_;
    QWidget* rowsBox_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* totalsBar_ = nullptr;
    QStringList totalsTexts_;
    std::vector<QStringList> rowTexts_;
    QAbstractButton* editQuote_ = nullptr;
    QAbstractButton* printFooter_ = nullptr;
};

// Makes and opens the editor (an edit, or a view when `readOnly`; a new quote without `quote`).
QuoteCreateDialog* openQuoteEditorDialog(QWidget* host, std::optional<Quote> quote, bool readOnly,
                                         std::shared_ptr<QuoteBloc> quotes, QuoteEditorServices services,
                                         std::function<void(bool saved)> done = {});

}  // namespace kv
