#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/state/broadcast.h"
#include "core/time/clock.h"
#include "core/ui/button.h"
#include "core/ui/surface.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/logic/cart_line_view.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kv {

class AppSettings;
class AuthBloc;
class QuoteBloc;
struct Quote;
template <class R>
struct DocumentState;
using QuoteState = DocumentState<Quote>;
class OrderRepository;
class PosRepository;
namespace ui {
class Glide;
}  // namespace ui

// What the cart panel takes from the terminal: the settings (currency, language), the catalogue's
// customers for the picker, the order store for the held tickets, the clock of the picker's search.
// The stores are asked for when a dialog opens.
struct CartPanelServices {
    std::shared_ptr<AppSettings> settings;
    std::function<std::shared_ptr<PosRepository>()> customers;
    std::function<std::shared_ptr<OrderRepository>()> orders;
    std::shared_ptr<Clock> clock = systemClock();

    static CartPanelServices fromServiceLocator();
};

// A labelled button of the panel (hold, tickets, clear): an outline in its colour, whose fill and
// border strengthen over 180 ms while the pointer is over it. Buttons side by side share the row
// alike, but none is made narrower than its icon and text (a long "Mettre en attente" takes room from
// a short neighbour); squeezed below that all the same, the text is elided, never clipped.
class CartActionButton : public QAbstractButton {
    Q_OBJECT
public:
    CartActionButton(const QString& text, std::string_view icon, QColor color, QColor ground,
                     QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::string icon_;
    QColor color_, ground_;
    ui::Glide* hover_;
};

// One line of the cart: picture, name, unit price (with a WS or RET badge when the product has a
// wholesale price), line total, the quantity stepper and the edit, price toggle and delete actions.
class CartLineRow : public ui::Surface {
    Q_OBJECT
public:
    CartLineRow(const CartItem& item, const CartLineView& view, const QString& name, const QString& unitPrice,
                const QString& lineTotal, QWidget* parent);

    QString nameText() const;
    QString unitPriceText() const;
    QString badgeText() const;  // "WS", "RET" or empty
    QString quantityText() const;
    QString lineTotalText() const;
    QAbstractButton* plusButton() const { return plus_; }
    QAbstractButton* minusButton() const { return minus_; }
    QAbstractButton* editButton() const { return edit_; }
    QAbstractButton* toggleButton() const { return toggle_; }
    QAbstractButton* deleteButton() const { return delete_; }

private:
    QLabel* name_ = nullptr;
    QLabel* unitPrice_ = nullptr;
    QLabel* quantity_ = nullptr;
    QLabel* total_ = nullptr;
    QString badge_;
    ui::Button* plus_ = nullptr;
    ui::Button* minus_ = nullptr;
    ui::Button* edit_ = nullptr;
    ui::Button* toggle_ = nullptr;
    ui::Button* delete_ = nullptr;
};

// The cart panel at the end side of the selling screen. It shows the provided cart machine's sale
// and turns taps into cart events: the customer (picker), hold and the held tickets, the lines'
// steppers, edit, price toggle and delete, clear, and pay (the checkout dialog, whose details it
// completes with the edit or refund mode, the customer and the signed-in cashier). It tells how a
// checkout or hold ended: "Order held successfully!", "Order completed successfully!", or why
// nothing was stored; a refused refund says why. The line just added (or whose quantity just grew)
// is scrolled into view. Receipts are printed by whoever listens to the cart's last order.
//
// With a quote machine provided above it, "quote" saves the sale as a quote for the chosen customer
// (one the back office knows) after the quote preview. The cart is emptied only once the quote was
// created or kept offline to be sent later, and only while it still holds the quoted sale; a refused
// quote leaves the cart as it was. The notice follows the outcome: green with the quote's number,
// orange when kept offline, red with the server's message.
class CartSidebar : public ui::Surface {
    Q_OBJECT
public:
    explicit CartSidebar(QWidget* parent,
                         CartPanelServices services = CartPanelServices::fromServiceLocator());
    ~CartSidebar() override;

    const std::shared_ptr<CartBloc>& cart() const { return cart_; }

    // What the panel shows, for tests.
    QString countPillText() const;  // empty without lines
    QString itemsCountText() const;
    QString customerText() const;
    bool showsEmptyCart() const;
    QList<CartLineRow*> lineRows() const;
    QScrollArea* linesArea() const { return scroll_; }
    QStringList totalsTexts() const;  // "label: amount" per row
    QAbstractButton* customerButton() const { return customer_; }
    QAbstractButton* holdButton() const { return hold_; }
    QAbstractButton* ticketsButton() const { return tickets_; }
    QAbstractButton* clearButton() const { return clear_; }
    QAbstractButton* quoteButton() const { return quote_; }
    QAbstractButton* payButton() const;

    void pay();
    void openCustomerPicker();
    void openHeldTickets();
    void editLine(const CartItem& item);
    void saveAsQuote();

protected:
    void changeEvent(QEvent* event) override;

private:
    void render(const CartState& state);
    void onState(const CartState& state);
    void onNotice(const CartNotice& notice);
    void onQuoteState(const QuoteState& state);
    QString money(double amount) const;
    QString languageCode() const;

    CartPanelServices services_;
    std::shared_ptr<CartBloc> cart_;
    std::shared_ptr<AuthBloc> auth_;
    std::shared_ptr<QuoteBloc> quotes_;
    Subscription stateSub_, noticeSub_, quoteSub_;
    // The lines of the quote being saved, until its outcome.
    std::optional<std::vector<CartItem>> quotedLines_;

    QLabel* title_ = nullptr;
    QLabel* pill_ = nullptr;
    QAbstractButton* customer_ = nullptr;
    CartActionButton* hold_ = nullptr;
    CartActionButton* tickets_ = nullptr;
    QLabel* itemsLabel_ = nullptr;
    QLabel* itemsCount_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* totals_ = nullptr;
    QVBoxLayout* totalsLayout_ = nullptr;
    QStringList totalsTexts_;
    std::vector<CartItem> shownLines_;  // the lines of the last render
    QPointer<CartLineRow> newestRow_;   // the line the last render added or grew
    CartActionButton* clear_ = nullptr;
    CartActionButton* quote_ = nullptr;
    ui::Button* pay_ = nullptr;
};

}  // namespace kv
