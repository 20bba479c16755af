/*
 * Draws the cart panel and turns its clicks into events for the cart machine. Data runs in a
 * circle: a button adds an event, the machine publishes a state, and onState() has render()
 * rebuild the lines and totals from it. The panel keeps two copies of cart lines of its own: those
 * last shown, to tell which line is new, and those being quoted. Dialog callbacks hold the panel
 * by QPointer, because it may have gone when they answer. A quote involves a second machine, whose
 * outcome decides in onQuoteState() whether the cart is cleared.
 */
#include "features/selling/presentation/widgets/cart_sidebar.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/collections/list_outcome.h"
#include "core/config/app_settings.h"
#include "core/config/money_format.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/ui/badge.h"
#include "core/ui/button.h"
#include "core/ui/cached_product_image.h"
#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/painting.h"
#include "core/ui/provider_scope.h"
#include "core/ui/scroll_column.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "core/util/number_format.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/orders/domain/order_repository.h"
#include "features/sales/presentation/bloc/quote_bloc.h"
#include "features/sales/presentation/quote_editor/quote_item_draft.h"
#include "features/sales/presentation/quote_preview/cart_quote.h"
#include "features/sales/presentation/quote_preview/quote_preview_dialog.h"
#include "features/selling/presentation/dialogs/cart_item_edit_dialog.h"
#include "features/selling/presentation/dialogs/checkout_dialog.h"
#include "features/selling/presentation/dialogs/customer_selection_dialog.h"
#include "features/selling/presentation/dialogs/held_orders_dialog.h"
#include "features/selling/presentation/logic/payment_details.h"
#include "features/selling/presentation/widgets/cart_colors.h"
#include "features/selling/presentation/widgets/selling_user.h"

namespace kv {
namespace {

namespace n = ui::tokens::neutral;
namespace c = cart_colors;

// The row that chooses the customer: a person and the name when one is chosen, else "Add Customer".
class CustomerChip : public QAbstractButton {
public:
    explicit CustomerChip(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("customerRow"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(48);
    }
    // The label is painted by hand and the button's own text is never set, so the accessible name
    // has to be given here. render() calls this for each state and on a language change, which
    // also renews the "Add Customer" text.
    void setCustomer(std::optional<QString> name) {
        name_ = std::move(name);
        setAccessibleName(text());
        update();
    }
    QString text() const {
        //% "Add Customer"
        return name_ ? *name_ : kv::tr("cart_add_customer");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool chosen = name_.has_value();
        const QColor ink = chosen ? c::blue() : QColor(n::n500);
        p.setPen(QPen(chosen ? ui::withOpacity(c::blue(), 0.35) : QColor(n::n200), 1));
        p.setBrush(chosen ? c::lightBlue() : QColor(n::n50));
        // A 1 pixel pen is centred on its path, so the half pixel inset keeps the whole stroke
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const bool rtl = ui::rightToLeft(this);
        const qreal icon = 22;
        // The places are mirrored by hand for right-to-left. At a width of 300, left-to-right puts
        // the person at 14 and the trailing icon at 268, which leaves 46 to 260 for the name;
        // right-to-left puts them at 264 and 12 and leaves 40 to 254. Both give the name 214
        // pixels.
        const qreal lead = rtl ? width() - 14 - icon : 14;
        const qreal trail = rtl ? 12 : width() - 12 - 20;
        const qreal y = (height() - icon) / 2;
        ui::icon::paint(p, chosen ? "person" : "person_add", QRectF(lead, y, icon, icon), ink,
                        layoutDirection());
        ui::icon::paint(p, chosen ? "chevron_right" : "add", QRectF(trail, (height() - 20) / 2.0, 20, 20),
                        ink, layoutDirection());
        const qreal left = rtl ? trail + 28 : lead + icon + 10;
        const qreal right = rtl ? lead - 10 : trail - 8;
        p.setPen(chosen ? QColor(n::n900) : QColor(n::n500));
        p.setFont(ui::sizedFont(font(), 14, chosen ? QFont::DemiBold : QFont::Medium));
        const QString shown =
            p.fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(right - left));
        // The side is already chosen from the direction above; AlignAbsolute keeps Qt from
        // mirroring it a second time.
        ui::drawTextLine(p, QRectF(left, 0, right - left, height()),
                         (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter,
                         shown);
    }

private:
    std::optional<QString> name_;
};

// `name` is the object name the button is found by, not a text on screen. NoFocus means that a
// click on a row's button leaves the keyboard focus where it was.
ui::Button* smallIcon(std::string_view icon, const QColor& ink, const QString& name, QWidget* parent) {
    auto* b = new ui::Button(ui::Button::Variant::Icon, {}, icon, parent);
    b->setObjectName(name);
    b->setControlHeight(30);
    b->setIconPixelSize(18);
    b->setRadius(8);
    b->setColors({.ink = ink, .disabledInk = QColor(n::n300)});
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

// The repositories are passed as functions, so each is looked up when a dialog or a quote needs it
// and not when the panel is built. The settings are fetched at once.
CartPanelServices CartPanelServices::fromServiceLocator() {
    return CartPanelServices{.settings = sl().get<AppSettings>(),
                             .customers = [] { return sl().get<PosRepository>(); },
                             .orders = [] { return sl().get<OrderRepository>(); }};
}

// --- Action button --------------------------------------------------------------------------------------

CartActionButton::CartActionButton(const QString& text, std::string_view icon, QColor color, QColor ground,
                                   QWidget* parent)
    : QAbstractButton(parent),
      icon_(icon),
      color_(std::move(color)),
      ground_(std::move(ground)),
      hover_(new ui::Glide(this, 180)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CartActionButton::enterEvent(QEnterEvent* event) {
    // The target is 1 under the pointer and 0 once it leaves; paintEvent() reads the glide's value
    // as the share of the hover look to mix in.
    hover_->setTarget(1);
    QAbstractButton::enterEvent(event);
}

void CartActionButton::leaveEvent(QEvent* event) {
    hover_->setTarget(0);
    QAbstractButton::leaveEvent(event);
}

namespace {

// These measures serve both minimumSizeHint() and paintEvent(). They have to stay common to the
// two, or a button at its minimum width would cut its own text.
constexpr qreal kActionIcon = 18;
constexpr qreal kActionGap = 8;
constexpr int kActionPad = 12;

QFont actionFont(const QFont& base) {
    return ui::sizedFont(base, 14, QFont::DemiBold);
}

}  // namespace

QSize CartActionButton::minimumSizeHint() const {
    // Rounded up so that the text still fits at the minimum width. A text 60.3 wide gives 18 + 8 +
    // 60.3 = 86.3, so 87 + 24 = 111; paintEvent() then finds 111 - 24 - 18 - 8 = 61 of room and
    // shows the text whole.
    const qreal content =
        kActionIcon + kActionGap + QFontMetricsF(actionFont(font())).horizontalAdvance(text());
    return {static_cast<int>(std::ceil(content)) + 2 * kActionPad, 44};
}

QSize CartActionButton::sizeHint() const {
    // Short texts still ask for 140, so a minimum of 111 becomes 140 while one of 165 stays 165. A
    // layout may squeeze the button down to minimumSizeHint().
    return {std::max(140, minimumSizeHint().width()), 44};
}

void CartActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = hover_->value();
    // A button given no ground is tinted with its own colour, from an opacity of 0.06 at rest to
    // 0.14 under the pointer. One with a ground moves from that ground towards a tint of its
    // colour instead. The border goes from 0.3 to 0.7 in both cases.
    const QColor ground = ground_.isValid() ? ui::mixColors(ground_, ui::withOpacity(color_, 0.18), h)
                                            : ui::withOpacity(color_, 0.06 + 0.08 * h);
    p.setPen(QPen(ui::withOpacity(color_, 0.3 + 0.4 * h), 1.2));
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
    const QFont font = actionFont(this->font());
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal icon = kActionIcon;
    // Below a width of 50 this is negative, hence the limit of 0 where the text is elided.
    const qreal room = width() - 2 * kActionPad - icon - kActionGap;
    const QString shown = metrics.horizontalAdvance(text()) <= room
                              ? text()
                              : metrics.elidedText(text(), Qt::ElideRight, std::max<qreal>(room, 0));
    const qreal textWidth = metrics.horizontalAdvance(shown);
    const bool rtl = ui::rightToLeft(this);
    // Icon, gap and text are centred as one block. At a width of 140 with a text of 60, (140 - 18
    // - 8 - 60) / 2 leaves 27 on either side. The elided text is measured, so a shortened one is
    // centred too.
    const auto row =
        ui::iconLeadingRow((width() - icon - kActionGap - textWidth) / 2, icon, kActionGap, textWidth, rtl);
    ui::icon::paint(p, icon_, QRectF(row.iconX, (height() - icon) / 2, icon, icon), color_,
                    layoutDirection());
    p.setPen(color_);
    ui::drawTextLine(p, QRectF(row.textX, 0, textWidth + 2, height()),
                     Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter, shown);
}

// --- Line row ---------------------------------------------------------------------------------------------

CartLineRow::CartLineRow(const CartItem& item, const CartLineView& view, const QString& name,
                         const QString& unitPrice, const QString& lineTotal, QWidget* parent)
    : ui::Surface(ui::color(ui::roles::surface), QColor(n::n200), 12, parent) {
    // A row shows one line as it stood in one state. It connects none of its buttons: render()
    // does that, and makes new rows for the next state instead of updating these.
    setObjectName(QStringLiteral("cartLine"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 8);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    ui::CachedProductImage::Options picture;
    picture.imageUrl = item.product.image;
    picture.width = 42;
    picture.height = 42;
    picture.placeholderColor = QColor(n::n100);
    picture.placeholderIcon = ui::icon::qicon("image", QColor(ui::CachedProductImage::kIconGrey));
    auto* image = new ui::CachedProductImage(picture, this);
    image->setFixedSize(42, 42);
    top->addWidget(image, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    name_ = pos_ui::textLabel(name, 14, QFont::DemiBold, QColor(n::n900), this);
    name_->setObjectName(QStringLiteral("lineName"));
    name_->setWordWrap(true);
    // Room for two lines of text: with a line spacing of 17 the limit is 36. Whatever a longer
    // name wraps to after that is not shown.
    name_->setMaximumHeight(2 * name_->fontMetrics().lineSpacing() + 2);
    texts->addWidget(name_);
    auto* priceRow = new QHBoxLayout;
    priceRow->setSpacing(6);
    unitPrice_ = pos_ui::textLabel(unitPrice, 12, QFont::Normal, QColor(n::n500), this);
    unitPrice_->setObjectName(QStringLiteral("unitPrice"));
    priceRow->addWidget(unitPrice_);
    // Only a line whose product has a wholesale price gets a badge, as only there do the two
    // prices need telling apart. For other lines badgeText() is empty.
    if (view.wholesalePrice) {
        //% "WS"
        const QString wholesale = kv::tr("wholesale_badge");
        //% "RET"
        const QString retail = kv::tr("retail_badge");
        badge_ = view.atWholesale ? wholesale : retail;
        ui::Badge::Style style{.color = view.atWholesale ? c::green() : QColor(n::n500)};
        style.pixelSize = 9;
        style.paddingX = 6;
        style.paddingY = 2;
        auto* badge = new ui::Badge(badge_, style, this);
        badge->setObjectName(QStringLiteral("priceBadge"));
        priceRow->addWidget(badge);
    }
    priceRow->addStretch(1);
    texts->addLayout(priceRow);
    top->addLayout(texts, 1);
    total_ = pos_ui::textLabel(lineTotal, 15, QFont::Bold, view.returned ? c::red() : QColor(n::n900), this);
    total_->setObjectName(QStringLiteral("lineTotal"));
    top->addWidget(total_, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    auto* stepper = new ui::Surface(QColor(n::n100), Qt::transparent, 10, this);
    stepper->setObjectName(QStringLiteral("stepper"));
    auto* steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(2, 2, 2, 2);
    steps->setSpacing(2);
    minus_ = smallIcon("remove", QColor(n::n700), QStringLiteral("minusButton"), stepper);
    quantity_ = new ui::PlainLabel(view.quantityText, stepper);
    quantity_->setObjectName(QStringLiteral("quantity"));
    quantity_->setAlignment(Qt::AlignCenter);
    quantity_->setMinimumWidth(view.weighed ? 48 : 30);
    quantity_->setFont(ui::sizedFont(font(), 14, QFont::Bold));
    ui::setInk(quantity_, QColor(n::n900));
    plus_ = smallIcon("add", QColor(n::n700), QStringLiteral("plusButton"), stepper);
    // The view decides whether the quantity may be raised, the line edited or its price switched.
    // The minus and delete buttons are not disabled here; what a minus click leads to comes from
    // the view's decreased().
    plus_->setEnabled(view.canIncrease());
    steps->addWidget(minus_);
    steps->addWidget(quantity_);
    steps->addWidget(plus_);
    bottom->addWidget(stepper);
    bottom->addStretch(1);
    edit_ = smallIcon("edit", c::blue(), QStringLiteral("editButton"), this);
    edit_->setEnabled(view.canEdit());
    toggle_ = smallIcon("price_change", view.atWholesale ? c::green() : QColor(n::n600),
                        QStringLiteral("priceToggle"), this);
    toggle_->setEnabled(view.canTogglePrice());
    delete_ = smallIcon("delete_outline", c::red(), QStringLiteral("deleteButton"), this);
    bottom->addWidget(edit_);
    bottom->addWidget(toggle_);
    bottom->addWidget(delete_);
    column->addLayout(bottom);
}

QString CartLineRow::nameText() const {
    return name_->text();
}
QString CartLineRow::unitPriceText() const {
    return unitPrice_->text();
}
QString CartLineRow::badgeText() const {
    return badge_;
}
QString CartLineRow::quantityText() const {
    return quantity_->text();
}
QString CartLineRow::lineTotalText() const {
    return total_->text();
}

// --- Panel -------------------------------------------------------------------------------------------------

CartSidebar::CartSidebar(QWidget* parent, CartPanelServices services)
    : ui::Surface(ui::color(ui::roles::surface), QColor(n::n200), 0, parent),
      services_(std::move(services)),
      cart_(ui::lookup<CartBloc>(parent)),
      auth_(ui::lookup<AuthBloc>(parent)),
      quotes_(ui::lookup<QuoteBloc>(parent)) {
    // Only the cart machine is required. Without the sign-in machine a checkout carries no
    // cashier, and without the quote machine the quote button stays hidden.
    if (!cart_) throw std::logic_error("CartSidebar needs the cart machine provided above it");
    setObjectName(QStringLiteral("CartSidebar"));
    setBorderEdges(Qt::LeftEdge);
    setMinimumWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(pos_ui::iconLabel("shopping_cart", 22, c::blue(), this));
    title_ = pos_ui::textLabel({}, 18, QFont::Bold, QColor(n::n900), this);
    title_->setObjectName(QStringLiteral("cartTitle"));
    header->addWidget(title_, 1);
    pill_ = new ui::PillLabel(c::blue(), Qt::white, 11, this);
    pill_->setObjectName(QStringLiteral("countPill"));
    pill_->setAlignment(Qt::AlignCenter);
    pill_->setMinimumWidth(26);
    pill_->setFont(ui::sizedFont(font(), 12, QFont::Bold));
    pill_->setContentsMargins(8, 2, 8, 2);
    header->addWidget(pill_);
    column->addLayout(header);

    auto* chip = new CustomerChip(this);
    // CustomerChip is local to this source, so the member has a more general type. The static
    // casts in render() and customerText() rely on nothing but a CustomerChip being stored in it.
    customer_ = chip;
    connect(chip, &QAbstractButton::clicked, this, [this] { openCustomerPicker(); });
    column->addWidget(chip);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    hold_ = new CartActionButton({}, "pause", c::amber(), {}, this);
    hold_->setObjectName(QStringLiteral("holdButton"));
    // The button stays enabled with an empty cart. When a hold is refused, the reason comes back
    // through onNotice().
    connect(hold_, &QAbstractButton::clicked, this, [this] { cart_->add(HoldOrder{}); });
    tickets_ = new CartActionButton({}, "confirmation_number", c::blue(), {}, this);
    tickets_->setObjectName(QStringLiteral("ticketsButton"));
    connect(tickets_, &QAbstractButton::clicked, this, [this] { openHeldTickets(); });
    actions->addWidget(hold_, 1);
    actions->addWidget(tickets_, 1);
    column->addLayout(actions);

    auto* itemsRow = new QHBoxLayout;
    itemsLabel_ = pos_ui::textLabel({}, 11, QFont::Bold, QColor(n::n500), this);
    itemsRow->addWidget(itemsLabel_, 1);
    itemsCount_ = pos_ui::textLabel({}, 12, QFont::Medium, QColor(n::n500), this);
    itemsCount_->setObjectName(QStringLiteral("itemsCount"));
    itemsRow->addWidget(itemsCount_);
    column->addLayout(itemsRow);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::clearScrollGround(scroll_);
    ui::slimScrollBars(scroll_, ui::withOpacity(ui::color(ui::roles::onSurfaceMuted), 110.0 / 255), 6);
    list_ = new QWidget(scroll_);
    list_->setObjectName(QStringLiteral("cartList"));
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 4, 0);
    listLayout_->setSpacing(8);
    scroll_->setWidget(list_);
    column->addWidget(scroll_, 1);
    // The bar cannot go beyond its current range, which still fits the old list when render() has
    // just added a row. As newestRow_ stays set until the next render(), a later change of the
    // range, such as after a resize, brings that row into view again.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (newestRow_) scroll_->ensureWidgetVisible(newestRow_, 0, 8);
    });

    // Takes the same place as the scrolled list: both have the column's stretch, and render()
    // shows one of them at a time.
    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("emptyCart"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch(1);
    auto* circle = new ui::PillLabel(QColor(n::n100), QColor(n::n400), 42, empty_);
    circle->setObjectName(QStringLiteral("emptyCircle"));
    circle->setFixedSize(84, 84);
    circle->setAlignment(Qt::AlignCenter);
    circle->setPixmap(ui::icon::pixmap("remove_shopping_cart", 38, QColor(n::n400), devicePixelRatioF()));
    emptyColumn->addWidget(circle, 0, Qt::AlignHCenter);
    auto* emptyTitle = new ui::PlainLabel(empty_);
    emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyTitle->setFont(ui::sizedFont(font(), 15, QFont::DemiBold));
    ui::setInk(emptyTitle, QColor(n::n700));
    emptyColumn->addWidget(emptyTitle);
    auto* emptyHint = new ui::PlainLabel(empty_);
    emptyHint->setObjectName(QStringLiteral("emptyHint"));
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setWordWrap(true);
    emptyHint->setFont(ui::sizedFont(font(), 13, QFont::Normal));
    ui::setInk(emptyHint, QColor(n::n500));
    emptyColumn->addWidget(emptyHint);
    // With a stretch of 1 above and 2 below, the block sits a little above the middle: of 300
    // spare pixels, 100 go above it and 200 below.
    emptyColumn->addStretch(2);
    column->addWidget(empty_, 1);

    totals_ = new QWidget(this);
    totals_->setObjectName(QStringLiteral("totals"));
    totalsLayout_ = new QVBoxLayout(totals_);
    totalsLayout_->setContentsMargins(0, 4, 0, 0);
    totalsLayout_->setSpacing(6);
    column->addWidget(totals_);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(10);
    clear_ = new CartActionButton({}, "delete_sweep", c::red(), c::lightRed(), this);
    clear_->setObjectName(QStringLiteral("clearButton"));
    connect(clear_, &QAbstractButton::clicked, this, [this] { cart_->add(ClearCart{}); });
    footer->addWidget(clear_, 1);
    quote_ = new CartActionButton({}, "request_quote", c::blue(), c::lightBlue(), this);
    quote_->setObjectName(QStringLiteral("quoteButton"));
    connect(quote_, &QAbstractButton::clicked, this, [this] { saveAsQuote(); });
    quote_->setVisible(quotes_ != nullptr);
    footer->addWidget(quote_, 1);
    column->addLayout(footer);
    pay_ = new ui::Button(ui::Button::Variant::Filled, {}, "payments", this);
    pay_->setObjectName(QStringLiteral("payButton"));
    pay_->setControlHeight(54);
    pay_->setTextStyle({17, QFont::Bold});
    connect(pay_, &QAbstractButton::clicked, this, [this] { pay(); });
    column->addWidget(pay_);

    stateSub_ = cart_->listen([this](const CartState& state) { onState(state); });
    noticeSub_ = cart_->notices().listen([this](const CartNotice& notice) { onNotice(notice); });
    if (quotes_) quoteSub_ = quotes_->listen([this](const QuoteState& state) { onQuoteState(state); });
    // Draws the state the machine is already in. It is render() and not onState(), so that a state
    // already marked as a success does not post its notice when the panel is built.
    render(cart_->state());
}

CartSidebar::~CartSidebar() = default;

QString CartSidebar::money(double amount) const {
    return MoneyFormat::following(services_.settings)(Money::fromDouble(amount));
}

QString CartSidebar::languageCode() const {
    // Without settings, product names are asked for in English.
    return services_.settings ? services_.settings->locale() : QStringLiteral("en");
}

QAbstractButton* CartSidebar::payButton() const {
    return pay_;
}

QString CartSidebar::countPillText() const {
    // isHidden() tells whether render() hid the pill itself. isVisible() would also be false while
    // the panel is not on screen. showsEmptyCart() relies on the same difference.
    return pill_->isHidden() ? QString() : pill_->text();
}

QString CartSidebar::itemsCountText() const {
    return itemsCount_->text();
}

QString CartSidebar::customerText() const {
    return static_cast<CustomerChip*>(customer_)->text();
}

bool CartSidebar::showsEmptyCart() const {
    return !empty_->isHidden();
}

QList<CartLineRow*> CartSidebar::lineRows() const {
    QList<CartLineRow*> rows;
    for (int i = 0; i < listLayout_->count(); ++i) {
        // The layout ends with a stretch, which has no widget, so the cast gives null and the item
        // is skipped: three lines make four items and three rows.
        if (auto* row = qobject_cast<CartLineRow*>(listLayout_->itemAt(i)->widget())) rows.append(row);
    }
    return rows;
}

QStringList CartSidebar::totalsTexts() const {
    return totalsTexts_;
}

// Also called for a language change with the state unchanged, so it must neither post a notice nor
// add an event.
void CartSidebar::render(const CartState& state) {
    // Counts lines, not units: two lines with a quantity of 5 each show 2.
    const int count = static_cast<int>(state.items.size());
    title_->setText(kv::tr("current_order"));
    pill_->setText(QString::number(count));
    pill_->setVisible(count > 0);
    static_cast<CustomerChip*>(customer_)->setCustomer(state.customer ? std::optional(state.customer->name)
                                                                      : std::nullopt);
    hold_->setText(kv::tr("hold"));
    tickets_->setText(kv::tr("tickets"));
    clear_->setText(kv::tr("clear"));
    quote_->setText(kv::tr("quote"));
    //% "ITEMS"
    itemsLabel_->setText(kv::tr("cart_items_heading"));
    itemsCount_->setText(count > 0 ? kv::tr("cart_items_count", count) : QString());

    // The lines, rebuilt from the state; the scroll position is kept, unless a line was just added
    // (or grew): that one is brought into view.
    const int scrolled = scroll_->verticalScrollBar()->value();
    // A line counts as known when the last render had the same product, variant and price with at
    // least its quantity. Going from 2 to 3 makes it new, as 2 >= 3 fails; going from 3 to 2 does
    // not. A changed price makes it new as well. With several new lines the last one wins, as when
    // a whole held order appears.
    std::optional<std::size_t> newest;
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const CartItem& line = state.items[i];
        const bool known = std::any_of(shownLines_.begin(), shownLines_.end(), [&](const CartItem& before) {
            return before.product.id == line.product.id && before.variant == line.variant &&
                   before.price == line.price && before.priceOverridden == line.priceOverridden &&
                   before.quantity >= line.quantity;
        });
        if (!known) newest = i;
    }
    // Replaced only after the comparison; earlier, each line would match itself and none would be
    // new.
    shownLines_ = state.items;
    CartLineRow* newestRow = nullptr;
    // The click that led to this state may come from a button in one of these rows, so the rows
    // are deleted later and not under their own handler. They are hidden at once because they
    // would otherwise stay on screen beside the new ones until then. takeAt() hands over the
    // layout item, which is deleted separately.
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    const QString language = languageCode();
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const CartItem& item = state.items[i];
        CartLineView view = CartLineView::of(item);
        // The total from the state takes precedence over the view's own, which remains for a line
        // the state has no total for.
        if (i < state.lineTotals.size()) view.lineTotal = state.lineTotals[i];
        auto* row = new CartLineRow(item, view, item.product.localizedName(language), money(item.price),
                                    money(view.lineTotal), list_);
        // The handlers keep their own copies of the line and its view, as `state` and the loop's
        // variables do not outlive this call. The event carries the line as it was shown, so that
        // the machine can tell which one is meant, and the new quantity is worked out from that
        // same line.
        connect(row->plusButton(), &QAbstractButton::clicked, this, [this, item, view] {
            cart_->add(UpdateQuantity{item, view.increased(item)});
        });
        connect(row->minusButton(), &QAbstractButton::clicked, this, [this, item, view] {
            cart_->add(UpdateQuantity{item, view.decreased(item)});
        });
        connect(row->editButton(), &QAbstractButton::clicked, this, [this, item] { editLine(item); });
        connect(row->toggleButton(), &QAbstractButton::clicked, this, [this, item, view] {
            // Sends a price and no quantity; when there is no other price to switch to, the click
            // does nothing.
            if (const auto price = view.toggledPrice()) cart_->add(UpdateItem{item, std::nullopt, *price});
        });
        connect(row->deleteButton(), &QAbstractButton::clicked, this,
                [this, item] { cart_->add(RemoveItem{item}); });
        // Checked before the row is added, when the layout holds exactly the rows before it: for a
        // newest index of 2 the count is 2 at the third line.
        if (newest && listLayout_->count() == static_cast<int>(*newest)) newestRow = row;
        listLayout_->addWidget(row);
        row->show();
    }
    // Takes up the spare height, so that a few lines stay at the top and are not spread over the
    // list.
    listLayout_->addStretch(1);
    scroll_->setVisible(count > 0);
    empty_->setVisible(count == 0);
    empty_->findChild<QLabel*>(QStringLiteral("emptyTitle"))->setText(kv::tr("cart_empty"));
    empty_->findChild<QLabel*>(QStringLiteral("emptyHint"))->setText(kv::tr("cart_empty_hint"));
    scroll_->verticalScrollBar()->setValue(scrolled);
    // The line is brought in now (the list laid out), and again once the list's new height reaches
    // the scroll bar.
    newestRow_ = newestRow;
    if (newestRow) {
        // New rows have no place until the layout has run. Without this, the scroll area would aim
        // at a position that has not been worked out.
        listLayout_->activate();
        scroll_->ensureWidgetVisible(newestRow, 0, 8);
    }

    // Totals.
    while (QLayoutItem* item = totalsLayout_->takeAt(0)) {
        // The layout holds the hairline directly and each total as a nested row. The labels in a
        // row are children of totals_ and not of the row's layout, so deleting that layout alone
        // would leave the old figures on screen. Each label is therefore taken out, hidden and
        // deleted as well.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (inner->widget()) {
                    inner->widget()->hide();
                    inner->widget()->deleteLater();
                }
                delete inner;
            }
        }
        delete item;
    }
    totalsTexts_.clear();
    // Appends one row, so the order of the calls is the order on screen. Only the amount takes
    // `color`; the label is a plain grey, unless the amount is in the muted n500, when both are
    // muted. The same text goes to totalsTexts_ as "label: amount".
    const auto totalRow = [&](const QString& label, double amount, const QColor& color, qreal size,
                              QFont::Weight weight) {
        auto* row = new QHBoxLayout;
        row->addWidget(pos_ui::textLabel(label, size, weight,
                                         color == QColor(n::n500) ? color : QColor(n::n600), totals_),
                       1);
        auto* value = pos_ui::textLabel(money(amount), size, weight, color, totals_);
        value->setObjectName(QStringLiteral("totalValue"));
        row->addWidget(value);
        totalsLayout_->addLayout(row);
        totalsTexts_ << label + QStringLiteral(": ") + money(amount);
    };
    totalRow(kv::tr("subtotal"), state.subtotal, QColor(n::n700), 13, QFont::Medium);
    totalRow(kv::tr("tax"), state.taxTotal, QColor(n::n700), 13, QFont::Medium);
    // isEdit() has to mean that there is an original order, as it is read unchecked here. A
    // difference of 0 or 5 is shown in green, one of -5 in red.
    if (state.isEdit()) {
        totalRow(kv::tr("summary_original"), state.originalOrder->total, QColor(n::n500), 13, QFont::Normal);
        totalRow(kv::tr("summary_difference"), state.difference,
                 state.difference >= 0 ? c::green() : c::red(), 13, QFont::DemiBold);
    }
    totalsLayout_->addWidget(pos_ui::hairline(totals_, QColor(n::n200)));
    //% "REFUND"
    const QString refund = kv::tr("cart_refund_total");
    //% "TOTAL"
    totalRow(state.isRefund ? refund : kv::tr("cart_total"), state.total,
             state.isRefund ? c::red() : c::blue(), 22, QFont::Bold);

    pay_->setText(state.isRefund ? kv::tr("process_refund") : kv::tr("pay_now"));
    // pay() checks for an empty cart again, so it does not depend on this.
    pay_->setEnabled(count > 0);
    const QColor accent = state.isRefund ? c::red() : c::blue();
    pay_->setColors({.ground = accent,
                     .ink = Qt::white,
                     .disabledGround = QColor(n::n200),
                     .disabledInk = QColor(n::n400)});
}

void CartSidebar::onState(const CartState& state) {
    render(state);
    // Each success state posts a notice, so the cart machine has to publish one success for each
    // completed action. The presence of an order tells a completed sale from a held one.
    if (state.status != CartStatus::success) return;
    if (state.lastOrder) {
        //% "Order completed successfully!"
        const QString text = kv::tr("order_completed_notice");
        ui::NoticeQueue::post(this, {.text = text, .ground = c::green(), .icon = "check_circle"});
    } else {
        //% "Order held successfully!"
        const QString text = kv::tr("order_held_notice");
        ui::NoticeQueue::post(this, {.text = text, .ground = c::amber(), .icon = "pause_circle"});
    }
}

void CartSidebar::onNotice(const CartNotice& notice) {
    // A failed checkout gets a sentence around the machine's message, which says that nothing was
    // saved. The refusals are shown in the machine's own words. There is no default case, so that
    // compilers that check enum switches can point out a kind added later.
    switch (notice.kind) {
        case CartNotice::Kind::checkoutFailed: {
            //% "Failed to create order. Nothing was saved: %1"
            const QString text = kv::tr("order_failed_notice").arg(notice.message);
            ui::NoticeQueue::post(this, {.text = text, .ground = c::orange(), .icon = "error_outline"});
            break;
        }
        case CartNotice::Kind::refundRefused:
        case CartNotice::Kind::editRefused:
        case CartNotice::Kind::holdRefused:
            ui::NoticeQueue::post(this, {.text = notice.message, .ground = c::red(), .icon = "block"});
            break;
    }
}

void CartSidebar::pay() {
    // A copy, because the cart may change while the dialog is open: the payment details are then
    // worked out from the same state as the total the dialog showed.
    const CartState state = cart_->state();
    if (state.items.empty()) return;
    CheckoutDialog::Inputs inputs{
        .total = state.total,
        .hasCustomer = state.customer.has_value(),
        .difference = state.difference,
        .originalOrder = state.originalOrder,
        .isRefund = state.isRefund,
        .customer = state.customer,
        .currency = MoneyFormat::following(services_.settings).currency(),
    };
    QPointer<CartSidebar> self(this);
    auto* dialog = new CheckoutDialog(
        this, std::move(inputs),
        [self, state](std::optional<PaymentResult> result) {
            // No result means that the dialog ended without a payment, and the cart stays as it
            // is. The cashier is read only now, so it is whoever is signed in when the payment is
            // confirmed.
            if (!result || !self) return;
            const std::optional<User> cashier = self->auth_ ? sellingUser(*self->auth_) : std::nullopt;
            self->cart_->add(Checkout{result->method, paymentDetailsFor(*result, state, cashier)});
        },
        services_.clock);
    dialog->open();
}

void CartSidebar::openCustomerPicker() {
    // Without a source of customers the click does nothing. Leaving the picker without a choice
    // keeps the customer the cart already has.
    if (!services_.customers) return;
    QPointer<CartSidebar> self(this);
    auto* picker = new CustomerSelectionDialog(
        this, services_.customers(),
        [self](std::optional<Customer> customer) {
            if (customer && self) self->cart_->add(SelectCustomer{*customer});
        },
        services_.clock);
    picker->open();
}

void CartSidebar::openHeldTickets() {
    if (!services_.orders) return;
    // This dialog works on the cart machine itself, so it needs no callback; whatever it does to
    // the cart reaches the panel as a new state.
    auto* dialog = new HeldOrdersDialog(this, cart_, services_.orders());
    dialog->open();
}

void CartSidebar::editLine(const CartItem& item) {
    // `item` is captured by value, since the row it came from may be replaced by a render while
    // the dialog is open. It tells the machine which line the new quantity and price are for.
    QPointer<CartSidebar> self(this);
    auto* dialog =
        new CartItemEditDialog(this, item, languageCode(), [self, item](std::optional<CartItemEditResult> r) {
            if (r && self) self->cart_->add(UpdateItem{item, r->quantity, r->price});
        });
    dialog->open();
}

// Runs its checks in a fixed order, and the first that fails ends it: lines in the cart, a
// customer, a customer the back office knows, and no other quote under way. Only a confirmed
// preview sends the quote, and the cart is left alone until onQuoteState() hears the outcome.
void CartSidebar::saveAsQuote() {
    if (!quotes_) return;
    const CartState state = cart_->state();
    if (state.items.empty()) {
        ui::NoticeQueue::post(this, {.text = kv::tr("cart_empty"), .ground = c::amber(), .icon = "info"});
        return;
    }
    if (!state.customer) {
        //% "Please select a customer first"
        ui::NoticeQueue::post(
            this, {.text = kv::tr("select_customer_first"), .ground = c::amber(), .icon = "person"});
        return;
    }
    Customer customer = *state.customer;
    if (!isBackOfficeCustomer(customer.id) && services_.orders) {
        // Made at this till and chosen before a sync gave them the back office's id: the cart
        // follows them to it, as the orders stored for them did.
        if (const auto orders = services_.orders()) customer.id = orders->currentCustomerId(customer.id);
        // The event is added only when the id has changed. The steps below use the local
        // `customer`, as `state` is a copy taken before and still has the old id.
        if (customer.id != state.customer->id) cart_->add(SelectCustomer{customer});
    }
    // Checked again, because the lookup may have returned the same id, or there may have been no
    // order repository to ask.
    if (!isBackOfficeCustomer(customer.id)) {
        ui::NoticeQueue::post(
            this,
            {.text = unsyncedCustomerMessage(customer.name), .ground = c::amber(), .icon = "sync_problem"});
        return;
    }
    if (quotedLines_) return;  // the quote before is still on its way
    // These lines serve the preview, the quote itself and the comparison in onQuoteState(), so a
    // change of the cart during the preview does not alter what is quoted.
    const std::vector<CartItem> lines = state.items;
    const CartQuote preview = CartQuote::of(lines, customer.id, languageCode(), services_.clock->now());
    QPointer<CartSidebar> self(this);
    auto* dialog = new QuotePreviewDialog(
        this, customer.name, preview.preview, services_.settings,
        [self, lines, customer](bool confirmed) {
            if (!confirmed || !self || !self->quotes_) return;
            // The quote takes its own dates at the moment of the confirmation.
            CartQuote quote =
                CartQuote::of(lines, customer.id, self->languageCode(), self->services_.clock->now());
            // Set before the event is added: onQuoteState() ignores an outcome while this is
            // empty, and the machine might answer within add(). The check after it covers the same
            // case, since a "loading" notice must not follow a result already shown.
            self->quotedLines_ = lines;
            self->quotes_->add(CreateQuote{.quote = std::move(quote.request)});
            if (self->quotedLines_) {
                ui::NoticeQueue::post(
                    self, {.text = kv::tr("loading"), .ground = c::blue(), .icon = "hourglass_top"});
            }
        },
        services_.clock->now());
    dialog->open();
}

void CartSidebar::onQuoteState(const QuoteState& state) {
    // The quote machine may publish states that have nothing to do with this panel. Only the
    // outcome of a creation counts, and only while lines from here are waiting for one.
    if (!quotedLines_) return;
    if (state.action != DocumentAction::create) return;
    const bool created = state.kind == DocumentKind::done;
    const bool queued = state.kind == DocumentKind::queued;
    // Any other kind is not an outcome yet, so the lines go on waiting.
    if (!created && !queued && state.kind != DocumentKind::failed) return;
    // Takes the lines and clears the member in one step. A second state with the same outcome then
    // posts nothing, and after a failure the user can try again at once.
    const std::vector<CartItem> quoted = *std::exchange(quotedLines_, std::nullopt);
    if (created) {
        const QString number = state.record ? state.record->quoteNumber : QString();
        //% "Quote %1 created successfully!"
        const QString done = kv::tr("quote_created_notice").arg(number);
        ui::postOutcome(this, {.kind = ListOutcome::Kind::done}, done);
    } else if (queued) {
        ui::postOutcome(this, {.kind = ListOutcome::Kind::queued}, {}, state.message);
    } else {
        ui::postOutcome(this,
                        {.kind = ListOutcome::Kind::failed,
                         //% "Failed to create quote: %1"
                         .message = kv::tr("quote_not_created").arg(state.message)},
                        {});
        return;  // the cart stays for another try
    }
    // Reached for a created and for a queued quote alike. The cart is cleared only if it still
    // holds exactly the quoted lines: if an item was added or a quantity changed in the meantime,
    // the lists differ and the cart is kept.
    if (cart_->state().items == quoted) cart_->add(ClearCart{});
}

void CartSidebar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A change of language publishes no cart state, so the panel draws the current one again,
    // which also asks for the product names anew. Calling onState() here would repeat the notice
    // of a finished order.
    if (event->type() == QEvent::LanguageChange && cart_) render(cart_->state());
}

}  // namespace kv
