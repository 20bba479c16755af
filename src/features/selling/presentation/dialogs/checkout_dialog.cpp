/*
 * Drives the payment step of a sale or a refund, from choosing how to pay to handing the outcome
 * to the caller. Clicks on the custom-painted tiles and keys, and text typed as tendered cash,
 * change `form_`, and refresh() then copies the form's state back onto the widgets. The cheque and
 * transfer fields write to the form without a refresh. confirm() turns the form into either a
 * refusal, shown as a notice, or a PaymentResult that goes out through finish(). Closing without a
 * payment reaches finish() through the `finished` signal and delivers an empty result. The
 * builders must all have run before the first refresh(), which touches widgets from every part of
 * the dialog.
 */
#include "features/selling/presentation/dialogs/checkout_dialog.h"

#include <QDate>
#include <QEnterEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/ui/avatar.h"
#include "core/ui/button.h"
#include "core/ui/date_picker.h"
#include "core/ui/flow_layout.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "core/util/number_format.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/logic/register_figures.h"
#include "features/selling/presentation/widgets/cart_colors.h"

namespace kv {
namespace {

namespace n = ui::tokens::neutral;
namespace c = cart_colors;

// What a method tile is painted with. The icon is a view and not a copy, so it must name text that
// outlives the look; lookOf() passes string literals.
struct MethodLook {
    std::string_view icon;
    QColor accent, background;
};

// Matches the code exactly, case included. A code not listed takes the green look at the end, so a
// new method still paints before it gets an entry of its own.
MethodLook lookOf(const QString& code) {
    if (code == QLatin1String("card")) return {"credit_card", c::blue(), c::lightBlue()};
    if (code == QLatin1String("cheque")) return {"description", c::amber(), c::lightAmber()};
    if (code == QLatin1String("virement")) return {"account_balance", c::violet(), c::lightViolet()};
    if (code == QLatin1String("credit")) return {"person", c::red(), c::lightRed()};
    return {"payments", c::green(), c::lightGreen()};
}

// The padding is emptied so that the hairlines and the grey left panel run to the card's edges;
// the header, both panels and the footer set their own margins instead.
ui::Dialog::Options checkoutOptions() {
    ui::Dialog::Options o;
    o.width = CheckoutDialog::kWidth;
    o.padding = {};
    o.radius = 20;
    return o;
}

using register_form::money;

// The white, grey or tinted frame shared by the boxes in both panels. The parent owns it, and the
// caller puts a layout inside.
QWidget* boxWith(const QString& name, const QColor& ground, const QColor& border, QWidget* parent) {
    auto* box = new ui::Surface(ground, border, 14, parent);
    box->setObjectName(name);
    return box;
}

// A section's title between two rules, in capitals and in its colour.
QWidget* sectionDivider(const QString& title, const QColor& color, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(8);
    // Both rules have stretch 1 and the title has none, so they split the spare width equally and
    // the title stays in the middle whatever its length.
    layout->addWidget(pos_ui::hairline(row, ui::withOpacity(color, 0.35)), 1);
    auto* label = pos_ui::textLabel(title.toUpper(), 11, QFont::Bold, color, row);
    label->setObjectName(QStringLiteral("sectionTitle"));
    layout->addWidget(label);
    layout->addWidget(pos_ui::hairline(row, ui::withOpacity(color, 0.35)), 1);
    return row;
}

// A labelled one-line field with a leading icon.
ui::TextField* infoField(const QString& label, const QString& hint, std::string_view icon,
                         QVBoxLayout* column, QWidget* parent) {
    // Caption and field go straight into the caller's column, in that order. The field is returned
    // so that the caller can name it and connect its text to the form.
    column->addWidget(pos_ui::textLabel(label, 12, QFont::Medium, QColor(n::n600), parent));
    auto* field = new ui::TextField(parent);
    field->setPlaceholderText(hint);
    field->setLeadingIcon(icon);
    column->addWidget(field);
    return field;
}

}  // namespace

// --- Method tile -------------------------------------------------------------------------------------

PayMethodTile::PayMethodTile(PayMethod method, QWidget* parent)
    : QAbstractButton(parent), method_(std::move(method)) {
    // Reads `method_`, as the parameter has already been moved from by the time the body runs.
    setObjectName(QStringLiteral("method_") + method_.code);
    setCursor(Qt::PointingHandCursor);
    // Taking no focus leaves the keyboard where it was when a tile is clicked, for example in the
    // tendered field.
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(58);
}

// Selection is not the button's own checked state: refresh() sets it from the form's method, so a
// click the form refuses does not light the tile.
void PayMethodTile::setSelected(bool selected) {
    selected_ = selected;
    update();
}

QSize PayMethodTile::sizeHint() const {
    return {180, 64};
}

// Hover is kept as a flag because paintEvent() draws the whole tile itself; it shows only on an
// enabled tile that is not selected.
void PayMethodTile::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PayMethodTile::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Paints ground, icon, name and selection dot by hand, mirrored for right-to-left. In a 180 by 64
// tile the box spans x 1 to 179; left to right, the icon starts at 15 and the text runs from 49 to
// 153. Mirrored, the icon starts at 141 and the text runs from 27 to 131, the same 104 wide.
void PayMethodTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MethodLook look = lookOf(method_.code);
    const bool enabled = isEnabled();
    // Inset by 1 because a pen straddles the line it draws: the 2-wide border of a selected tile
    // reaches 1 outside the box and would otherwise be cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor ground = Qt::white;
    if (selected_) {
        ground = look.background;
    } else if (hovered_ && enabled) {
        ground = ui::withOpacity(look.background, 0.5);
    }
    p.setPen(selected_ ? QPen(look.accent, 2) : QPen(QColor(n::n200), 1));
    p.setBrush(ground);
    p.drawRoundedRect(box, 12, 12);

    const bool rtl = ui::rightToLeft(this);
    const QColor ink = enabled ? look.accent : QColor(n::n400);
    const qreal iconSize = 24;
    const qreal iconX = rtl ? box.right() - 14 - iconSize : box.left() + 14;
    ui::icon::paint(p, look.icon, QRectF(iconX, box.center().y() - iconSize / 2, iconSize, iconSize), ink,
                    layoutDirection());
    const QString name = kv::tr(method_.nameKey);
    const qreal textLeft = rtl ? box.left() + 26 : iconX + iconSize + 10;
    // The 26 held back at the far side is room for the selection dot. It is reserved even when the
    // tile is not selected, so the name does not shift or shorten on selection.
    const qreal textRight = rtl ? iconX - 10 : box.right() - 26;
    QRectF text(textLeft, box.top(), textRight - textLeft, box.height());
    p.setFont(ui::sizedFont(font(), 14, QFont::DemiBold));
    p.setPen(enabled ? QColor(n::n800) : QColor(n::n400));
    // Only a disabled tile whose method needs a customer explains itself; any other disabled tile
    // is just greyed.
    const bool hint = !enabled && method_.requiresCustomer;
    // The side is already worked out from the direction, so AlignAbsolute goes with it below;
    // without that flag Qt would mirror the alignment a second time in a right-to-left layout.
    const int side = rtl ? Qt::AlignRight : Qt::AlignLeft;
    if (hint) {
        QRectF top = text;
        // The name and the hint share the height around the middle. In a 64-high tile the centre
        // is at 32, so the name sits on a bottom edge of 34 and the hint hangs from 36.
        top.setBottom(box.center().y() + 2);
        ui::drawTextLine(p, top, side | Qt::AlignAbsolute | Qt::AlignBottom, name);
        QRectF bottom = text;
        bottom.setTop(box.center().y() + 4);
        p.setFont(ui::sizedFont(font(), 11, QFont::Normal));
        ui::drawTextLine(p, bottom, side | Qt::AlignAbsolute | Qt::AlignTop,
                         kv::tr("credit_requires_client"));
    } else {
        ui::drawTextLine(p, text, side | Qt::AlignAbsolute | Qt::AlignVCenter, name);
    }
    if (selected_) {
        // With the radius of 4, the dot covers x 160 to 168 in a 180-wide tile, or 12 to 20 when
        // mirrored, which clears the text in both directions.
        const qreal dotX = rtl ? box.left() + 12 : box.right() - 18;
        p.setPen(Qt::NoPen);
        p.setBrush(look.accent);
        p.drawEllipse(QPointF(dotX + 3, box.center().y()), 4, 4);
    }
}

// --- Denomination key ----------------------------------------------------------------------------------

DenominationButton::DenominationButton(Denomination denomination, QString currency, QWidget* parent)
    : QAbstractButton(parent), denomination_(denomination), currency_(std::move(currency)) {
    setObjectName(QStringLiteral("denomination_") + denominationText(denomination_.value));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    // A short dip on each press: the scale goes from 1 to 0.92 at 50 ms and is back at 1 after 100
    // ms. The animation is a child of the button, so it is deleted along with it.
    auto* press = new QVariantAnimation(this);
    press->setDuration(100);
    press->setStartValue(1.0);
    press->setKeyValueAt(0.5, 0.92);
    press->setEndValue(1.0);
    connect(press, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        scale_ = v.toReal();
        update();
    });
    // Tied to `pressed` so that the key gives way at once, while the amount is added on `clicked`,
    // when the mouse is released over it. Starting an animation that is already running does
    // nothing, so quick presses do not restart the dip.
    connect(this, &QAbstractButton::pressed, press, [press] { press->start(); });
}

QString DenominationButton::label() const {
    return denominationLabel(denomination_, currency_);
}

// The count comes from the form through refresh(); the key does no counting of its own. Above 0 it
// turns blue and carries a badge, and at 0 it goes back to plain.
void DenominationButton::setCount(int count) {
    count_ = count;
    update();
}

void DenominationButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moves the origin to the centre, scales, and moves it back, so the key shrinks towards its
    // middle. Scaling alone would pull it towards the top left corner. The badge is drawn under
    // the same transform and dips with it.
    p.translate(centre);
    p.scale(scale_, scale_);
    p.translate(-centre);
    // The uneven inset leaves room for the badge, which is 20 across in the top right corner: it
    // stands out 5 above the box and 7 beyond its right edge. With equal insets it would lie
    // wholly over the key and closer to the label.
    const QRectF box = QRectF(rect()).adjusted(1, 5, -7, -1);
    const bool pressed = count_ > 0;
    p.setPen(pressed ? QPen(c::blue(), 1.5) : QPen(QColor(n::n200), 1));
    p.setBrush(pressed ? c::lightBlue() : QColor(Qt::white));
    p.drawRoundedRect(box, 10, 10);
    const QColor ink = pressed ? c::blue() : QColor(n::n700);
    const qreal iconSize = 16;
    p.setFont(ui::sizedFont(font(), 13, QFont::DemiBold));
    const QString text = label();
    const qreal textWidth = p.fontMetrics().horizontalAdvance(text);
    // Icon, gap and text are centred as one group. A text 40 wide makes 16 + 6 + 40 = 62, so the
    // icon starts 31 left of the box's centre.
    const qreal total = iconSize + 6 + textWidth;
    // Drawn left to right in every language: an amount and its currency read that way.
    const qreal left = box.center().x() - total / 2;
    ui::icon::paint(p, denomination_.isCoin ? "toll" : "payments",
                    QRectF(left, box.center().y() - iconSize / 2, iconSize, iconSize),
                    pressed ? c::blue() : (denomination_.isCoin ? c::amber() : c::green()));
    p.setPen(ink);
    ui::drawTextLine(p, QRectF(left + iconSize + 6, box.top(), textWidth + 2, box.height()),
                     Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter, text);
    if (pressed) {
        const QRectF badge(width() - 20, 0, 20, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(c::blue());
        p.drawEllipse(badge);
        p.setPen(Qt::white);
        p.setFont(ui::sizedFont(font(), 11, QFont::Bold));
        p.drawText(badge, Qt::AlignCenter, QString::number(count_));
    }
}

// --- Dialog ------------------------------------------------------------------------------------------------

CheckoutDialog::CheckoutDialog(QWidget* host, Inputs inputs, OnResult onResult, std::shared_ptr<Clock> clock)
    : ui::Dialog(host, checkoutOptions()),
      inputs_(std::move(inputs)),
      form_(CheckoutForm::Inputs{
          .total = inputs_.total,
          .hasCustomer = inputs_.hasCustomer,
          .difference = inputs_.difference,
          .originalTotal = inputs_.originalOrder ? std::optional(inputs_.originalOrder->total) : std::nullopt,
          .isRefund = inputs_.isRefund,
      }),
      onResult_(std::move(onResult)),
      clock_(std::move(clock)) {
    // The form was built from `inputs_`, since the parameter had been moved from by then, so
    // `inputs_` must stay declared ahead of `form_` in the class. Without an original order the
    // form gets no original total, which is different from a total of 0.
    setObjectName(QStringLiteral("CheckoutDialog"));
    auto* column = bodyLayout();
    column->setSpacing(0);
    header_ = buildHeader();
    column->addWidget(header_);
    column->addWidget(pos_ui::hairline(card(), QColor(n::n200)));
    auto* body = new QWidget(card());
    body_ = body;
    // Full height to begin with; resizeEvent() fits it to the window.
    body->setFixedHeight(kBodyHeight);
    auto* panels = new QHBoxLayout(body);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    panels->addWidget(buildLeftPanel(), 1);
    auto* rule = new ui::Surface(QColor(n::n200), Qt::transparent, 0, body);
    rule->setFixedWidth(1);
    panels->addWidget(rule);
    panels->addWidget(buildRightPanel(), 1);
    column->addWidget(body);
    column->addWidget(pos_ui::hairline(card(), QColor(n::n200)));
    footer_ = buildFooter();
    column->addWidget(footer_);

    // Covers every way of closing that emits `finished`. After a successful confirm() this call
    // finds the result already delivered and does nothing.
    connect(this, &ui::Dialog::finished, this, [this] { finish(std::nullopt); });
    // Comes last because it fills labels left empty by the builders and sets which sections are
    // visible.
    refresh();
}

// Uses the header, body and footer without a null check, so none of the three may be removed or
// built later than the constructor.
void CheckoutDialog::resizeEvent(QResizeEvent* event) {
    // In a low window the panels give up height (they scroll), so the footer and its Confirm stay
    // in view.
    const int others = header_->sizeHint().height() + footer_->sizeHint().height() + 2;
    // The margin counts twice, above and below the card; the 2 in `others` allows for the
    // hairlines over and under the body.
    const int room = height() - 2 * options().minimumMargin - others;
    // Room beyond kBodyHeight is left unused, and below kMinBodyHeight the body stops shrinking.
    // std::clamp needs the minimum to be no greater than the maximum, so keep the two constants in
    // that order.
    body_->setFixedHeight(std::clamp(room, kMinBodyHeight, kBodyHeight));
    ui::Dialog::resizeEvent(event);
}

// Builds the badge, titles and close button. Red and the undo icon mark a refund, blue and the
// till icon a payment; the same split of colours returns in the amount and the Confirm button.
QWidget* CheckoutDialog::buildHeader() {
    auto* header = new QWidget(card());
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 18, 18, 18);
    row->setSpacing(14);
    const QColor accent = inputs_.isRefund ? c::red() : c::blue();
    auto* badge = new ui::Surface(ui::withOpacity(accent, 0.12), Qt::transparent, 12, header);
    badge->setObjectName(QStringLiteral("checkoutBadge"));
    badge->setFixedSize(46, 46);
    auto* badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(pos_ui::iconLabel(inputs_.isRefund ? "undo" : "point_of_sale", 24, accent, badge),
                           0, Qt::AlignCenter);
    row->addWidget(badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // Both titles start empty and get their text in refresh(), so a language change can write them
    // again.
    title_ = pos_ui::textLabel({}, 20, QFont::Bold, QColor(n::n900), header);
    title_->setObjectName(QStringLiteral("checkoutTitle"));
    subtitle_ = pos_ui::textLabel({}, 13, QFont::Normal, QColor(n::n500), header);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    row->addLayout(titles, 1);
    close_ = new ui::Button(ui::Button::Variant::Icon, {}, "close", header);
    close_->setObjectName(QStringLiteral("closeButton"));
    connect(close_, &QAbstractButton::clicked, this, [this] { reject(); });
    row->addWidget(close_, 0, Qt::AlignTop);
    return header;
}

// Holds the amount due at the top and, below it, two alternatives: the cash box and the info box.
// Both are always built, and refresh() shows one of them according to the form, so switching
// methods creates and destroys nothing.
QWidget* CheckoutDialog::buildLeftPanel() {
    auto* scroll = new QScrollArea(card());
    // The panel takes the width of the viewport, and with the horizontal bar off, content that
    // does not fit is reached by scrolling down.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new ui::Surface(QColor(n::n50), Qt::transparent, 0, scroll);
    panel->setObjectName(QStringLiteral("leftPanel"));
    scroll->setWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(14);

    const QColor accent = inputs_.isRefund ? c::red() : c::blue();
    auto* amountCard = boxWith(QStringLiteral("amountCard"), Qt::white, QColor(n::n200), panel);
    auto* amountColumn = new QVBoxLayout(amountCard);
    amountColumn->setContentsMargins(18, 14, 18, 14);
    amountColumn->setSpacing(4);
    auto* amountLabel =
        pos_ui::textLabel(inputs_.isRefund ? kv::tr("amount_to_refund") : kv::tr("amount_to_pay"), 13,
                          QFont::Medium, QColor(n::n500), amountCard);
    amountLabel->setObjectName(QStringLiteral("amountLabel"));
    amountColumn->addWidget(amountLabel);
    // Written once, here: refresh() leaves it alone. If the amount due ever comes to depend on
    // something the user can change in the dialog, it has to be updated there too.
    amount_ =
        pos_ui::textLabel(money(form_.amountDue(), inputs_.currency), 34, QFont::Bold, accent, amountCard);
    amount_->setObjectName(QStringLiteral("amountDue"));
    amountColumn->addWidget(amount_);
    if (form_.showsEditSummary()) {
        auto* summary = boxWith(QStringLiteral("editSummary"), c::lightAmber(),
                                ui::withOpacity(c::amber(), 0.35), amountCard);
        auto* rows = new QVBoxLayout(summary);
        rows->setContentsMargins(12, 8, 12, 8);
        rows->setSpacing(4);
        // `strong` picks the weight, the colour and the object name together, so exactly one of
        // the two rows below should pass true.
        const auto summaryRow = [&](const QString& label, double value, bool strong) {
            auto* line = new QHBoxLayout;
            line->addWidget(pos_ui::textLabel(label, 13, strong ? QFont::DemiBold : QFont::Normal,
                                              strong ? c::amber() : QColor(n::n600), summary));
            line->addStretch(1);
            auto* amount =
                pos_ui::textLabel(money(value, inputs_.currency), 13, strong ? QFont::Bold : QFont::Medium,
                                  strong ? c::amber() : QColor(n::n700), summary);
            amount->setObjectName(strong ? QStringLiteral("summaryDifference")
                                         : QStringLiteral("summaryOriginal"));
            line->addWidget(amount);
            rows->addLayout(line);
        };
        // Dereferences the original order, so showsEditSummary() must be true only when there is
        // one.
        summaryRow(kv::tr("summary_original"), inputs_.originalOrder->total, false);
        summaryRow(kv::tr("summary_difference"), inputs_.difference, true);
        amountColumn->addSpacing(6);
        amountColumn->addWidget(summary);
    }
    column->addWidget(amountCard);

    // Tendered cash, its change and the banknote keys.
    tenderedBox_ = new QWidget(panel);
    auto* tenderedColumn = new QVBoxLayout(tenderedBox_);
    tenderedColumn->setContentsMargins(0, 0, 0, 0);
    tenderedColumn->setSpacing(10);
    auto* fieldBox = boxWith(QStringLiteral("tenderedBox"), Qt::white, QColor(n::n200), tenderedBox_);
    auto* fieldColumn = new QVBoxLayout(fieldBox);
    fieldColumn->setContentsMargins(16, 10, 10, 10);
    fieldColumn->setSpacing(4);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(6);
    caption->addWidget(pos_ui::iconLabel("payments", 18, c::green(), fieldBox));
    caption->addWidget(
        pos_ui::textLabel(kv::tr("amount_tendered"), 13, QFont::Medium, QColor(n::n600), fieldBox), 1);
    fieldColumn->addLayout(caption);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    tendered_ = new ui::TextField(fieldBox);
    tendered_->setObjectName(QStringLiteral("tenderedField"));
    tendered_->setFilter(ui::filters::decimal(2));
    // Direction and alignment are fixed so that the digits and the cursor behave the same in a
    // right-to-left language, with the amount against the currency label's side of a left-to-right
    // field.
    tendered_->setLayoutDirection(Qt::LeftToRight);
    tendered_->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    tendered_->setFont(ui::sizedFont(font(), 26, QFont::Bold));
    tendered_->setMinimumHeight(50);
    ui::makeBare(tendered_, QColor(n::n900), /*flush=*/false);
    // Filled before the signal is connected: a refresh() from here would reach the status line,
    // the info box and the right panel, none of which exist yet.
    tendered_->setText(form_.tenderedText());
    // The field's text as it stands (the filter may have cut what was just typed, from inside this
    // same change).
    connect(tendered_, &QLineEdit::textChanged, this, [this] {
        const QString text = tendered_->text();
        // Ends the loop between field and form. When refresh() writes the form's text into the
        // field, this signal fires again, finds both equal and stops; without the test, an amount
        // set by a banknote key would be passed on as if it had been typed.
        if (text == form_.tenderedText()) return;
        form_.setTenderedText(text);
        refresh();
    });
    fieldRow->addWidget(tendered_, 1);
    fieldRow->addWidget(pos_ui::textLabel(inputs_.currency, 16, QFont::DemiBold, QColor(n::n500), fieldBox));
    reset_ = new ui::Button(ui::Button::Variant::Icon, {}, "restart_alt", fieldBox);
    reset_->setObjectName(QStringLiteral("resetTendered"));
    ui::setPlainToolTip(reset_, kv::tr("reset_label"));
    // Same action as the text button by the banknote keys: resetTendered() clears what the form
    // holds, and amount and counts follow from it.
    connect(reset_, &QAbstractButton::clicked, this, [this] { resetTendered(); });
    fieldRow->addWidget(reset_);
    fieldColumn->addLayout(fieldRow);
    tenderedColumn->addWidget(fieldBox);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    // Blank for now; refresh() gives it a pixmap together with the status text, so the icon and
    // the words change as a pair.
    statusIcon_ = new ui::PlainLabel(tenderedBox_);
    statusIcon_->setFixedSize(20, 20);
    statusRow->addWidget(statusIcon_);
    status_ = pos_ui::textLabel({}, 15, QFont::DemiBold, c::green(), tenderedBox_);
    status_->setObjectName(QStringLiteral("changeLine"));
    statusRow->addWidget(status_, 1);
    tenderedColumn->addLayout(statusRow);

    auto* denomHeader = new QHBoxLayout;
    denomHeader->addWidget(
        pos_ui::textLabel(kv::tr("denominations_label"), 13, QFont::DemiBold, QColor(n::n700), tenderedBox_),
        1);
    auto* resetText = new ui::Button(ui::Button::Variant::Text, kv::tr("reset_label"), {}, tenderedBox_);
    resetText->setObjectName(QStringLiteral("resetCounts"));
    resetText->setControlHeight(28);
    connect(resetText, &QAbstractButton::clicked, this, [this] { resetTendered(); });
    denomHeader->addWidget(resetText);
    tenderedColumn->addLayout(denomHeader);
    auto* keys = new QWidget(tenderedBox_);
    auto* flow = new ui::FlowLayout(keys, {.spacing = 6, .centred = true, .narrow = true});
    for (const auto& d : denominations()) {
        auto* key = new DenominationButton(d, inputs_.currency, keys);
        // The value is captured by copy because `d` is a loop reference that is gone when the key
        // is clicked.
        connect(key, &QAbstractButton::clicked, this, [this, value = d.value] { addDenomination(value); });
        flow->addWidget(key);
        // Kept in a list so that refresh() can hand each key its count; the widget itself belongs
        // to `keys`.
        denominations_.append(key);
    }
    tenderedColumn->addWidget(keys);
    column->addWidget(tenderedBox_);

    infoBox_ = boxWith(QStringLiteral("infoBox"), c::lightBlue(), ui::withOpacity(c::blue(), 0.25), panel);
    auto* info = new QVBoxLayout(infoBox_);
    info->setContentsMargins(16, 16, 16, 16);
    info->setSpacing(8);
    info->addWidget(pos_ui::iconLabel("info", 26, c::blue(), infoBox_), 0, Qt::AlignHCenter);
    auto* infoText = pos_ui::textLabel(
        inputs_.isRefund ? kv::tr("refund_confirmed_info") : kv::tr("payment_via_mode_info"), 14,
        QFont::Medium, QColor(n::n700), infoBox_);
    infoText->setObjectName(QStringLiteral("infoText"));
    infoText->setAlignment(Qt::AlignCenter);
    infoText->setWordWrap(true);
    info->addWidget(infoText);
    column->addWidget(infoBox_);
    // Takes up the spare height, so the boxes stay at the top when the info box replaces the
    // taller cash box.
    column->addStretch(1);
    return scroll;
}

// Holds the method tiles, then the cheque and transfer details, and the customer at the bottom.
// Both detail sections exist from the start, so what was typed in one is still there when the user
// switches away and back.
QWidget* CheckoutDialog::buildRightPanel() {
    auto* scroll = new QScrollArea(card());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new QWidget(scroll);
    panel->setObjectName(QStringLiteral("rightPanel"));
    scroll->setWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(10);
    column->addWidget(
        pos_ui::textLabel(kv::tr("payment_mode_title"), 15, QFont::Bold, QColor(n::n800), panel));

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    // Counts only the tiles that need no customer, which fill two columns row by row: index 0 goes
    // to row 0, column 0, and index 3 to row 1, column 1.
    int index = 0;
    for (const auto& method : payMethods()) {
        auto* tile = new PayMethodTile(method, panel);
        connect(tile, &QAbstractButton::clicked, this, [this, code = method.code] { selectMethod(code); });
        tiles_.append(tile);
        if (method.requiresCustomer) {
            // A method that needs a customer spans both columns of row 3 and does not advance the
            // index. The grid therefore has room for one such method and six others; a seventh
            // would have index 6, land in row 3 and overlap it.
            grid->addWidget(tile, 3, 0, 1, 2);
        } else {
            grid->addWidget(tile, index / 2, index % 2);
            ++index;
        }
        // Settled once, from the inputs given to the constructor; refresh() changes the selection
        // but not which tiles are enabled.
        tile->setEnabled(form_.isMethodEnabled(method));
        tile->setCursor(tile->isEnabled() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    }
    column->addLayout(grid);

    chequeSection_ = new QWidget(panel);
    auto* cheque = new QVBoxLayout(chequeSection_);
    cheque->setContentsMargins(0, 0, 0, 0);
    cheque->setSpacing(6);
    cheque->addWidget(sectionDivider(kv::tr("cheque_details_label"), c::amber(), chequeSection_));
    //% "Ex: 00123456"
    const QString chequeNumberHint = kv::tr("cheque_number_hint");
    chequeNumber_ = infoField(kv::tr("cheque_number_label"), chequeNumberHint, "tag", cheque, chequeSection_);
    chequeNumber_->setObjectName(QStringLiteral("chequeNumber"));
    // No refresh() is needed here: the text is already on screen and just has to be in the form
    // when confirm() reads it. The due date and the transfer reference work the same way.
    connect(chequeNumber_, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.chequeNumber = t; });
    // The due date is picked, never typed: today at the earliest, 1 January five years on at the latest.
    cheque->addWidget(pos_ui::textLabel(kv::tr("cheque_due_date_label"), 12, QFont::Medium, QColor(n::n600),
                                        chequeSection_));
    chequeDueDate_ = new ui::DateField(QStringLiteral("yyyy-MM-dd"), chequeSection_);
    chequeDueDate_->setObjectName(QStringLiteral("chequeDueDate"));
    //% "AAAA-MM-JJ"
    chequeDueDate_->setPlaceholderText(kv::tr("date_entry_hint"));
    // Converted to local time before taking the date, as around midnight the UTC day can differ
    // from the local one. The clock must not be null. The bounds are set once and do not move if
    // the dialog stays open past midnight.
    const QDate today = clock_->now().toLocalTime().date();
    chequeDueDate_->setBounds(today, QDate(today.year() + 5, 1, 1));
    cheque->addWidget(chequeDueDate_);
    // The form keeps the due date as text in the field's yyyy-MM-dd format, not as a QDate.
    connect(chequeDueDate_, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.chequeDueDate = t; });
    column->addWidget(chequeSection_);

    transferSection_ = new QWidget(panel);
    auto* transfer = new QVBoxLayout(transferSection_);
    transfer->setContentsMargins(0, 0, 0, 0);
    transfer->setSpacing(6);
    transfer->addWidget(sectionDivider(kv::tr("virement_reference_title"), c::violet(), transferSection_));
    //% "Ex: VIR-2026-0001"
    const QString referenceHint = kv::tr("virement_ref_hint");
    reference_ = infoField(kv::tr("virement_ref_label"), referenceHint, "tag", transfer, transferSection_);
    reference_->setObjectName(QStringLiteral("transferReference"));
    connect(reference_, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.transferReference = t; });
    column->addWidget(transferSection_);
    column->addStretch(1);

    // The customer of the sale.
    auto* customer = boxWith(QStringLiteral("customerPanel"), QColor(n::n50), QColor(n::n200), panel);
    auto* row = new QHBoxLayout(customer);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    // This panel goes by `inputs_.customer`, while the form was given `inputs_.hasCustomer`; the
    // caller has to set the two in agreement, or the panel and the enabled tiles would tell
    // different stories.
    if (!inputs_.customer) {
        row->addWidget(pos_ui::iconLabel("person_outline", 22, QColor(n::n400), customer));
        auto* none =
            pos_ui::textLabel(kv::tr("no_customer_selected"), 14, QFont::Medium, QColor(n::n500), customer);
        none->setObjectName(QStringLiteral("customerName"));
        row->addWidget(none, 1);
    } else {
        const QString name = inputs_.customer->name;
        // "corner shop" gives "C"; an empty name gives "?", so the avatar is not left blank.
        const QString initial = name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
        row->addWidget(new ui::Avatar(
            38, initial, {.from = c::amber(), .to = ui::color(ui::roles::cart::chequeGradientEnd)},
            customer));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* who = pos_ui::textLabel(name, 14, QFont::Bold, QColor(n::n900), customer);
        who->setObjectName(QStringLiteral("customerName"));
        texts->addWidget(who);
        // The amount is wrapped as left-to-right text, so the number and its currency keep their
        // order inside a right-to-left sentence.
        auto* balance =
            pos_ui::textLabel(kv::tr("balance_prefix") + QLatin1Char(' ') +
                                  pos_ui::leftToRight(money(inputs_.customer->balance, inputs_.currency)),
                              12, QFont::Normal, QColor(n::n500), customer);
        balance->setObjectName(QStringLiteral("customerBalance"));
        texts->addWidget(balance);
        row->addLayout(texts, 1);
        row->addWidget(pos_ui::iconLabel("check_circle", 20, c::green(), customer));
    }
    column->addWidget(customer);
    return scroll;
}

QWidget* CheckoutDialog::buildFooter() {
    auto* footer = new QWidget(card());
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(22, 14, 22, 18);
    row->setSpacing(12);
    cancel_ = new ui::Button(ui::Button::Variant::Outlined, kv::tr("cancel"), "close", footer);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setControlHeight(52);
    cancel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Goes the same way as the close button: reject() ends the dialog, and the `finished` handler
    // reports that there was no payment.
    connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
    row->addWidget(cancel_, 1);
    const QColor accent = inputs_.isRefund ? c::red() : c::blue();
    confirm_ = new ui::Button(ui::Button::Variant::Filled,
                              inputs_.isRefund ? kv::tr("confirm_refund") : kv::tr("confirm_payment"),
                              inputs_.isRefund ? "undo" : "check", footer);
    confirm_->setObjectName(QStringLiteral("confirmButton"));
    confirm_->setControlHeight(52);
    confirm_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    confirm_->setColors({.ground = accent, .ink = Qt::white});
    connect(confirm_, &QAbstractButton::clicked, this, [this] { confirm(); });
    // Stretch 2 against Cancel's 1 gives Confirm the larger share of the row.
    row->addWidget(confirm_, 2);
    return footer;
}

// Works out everything from the form and keeps nothing from the previous call, so it can be run at
// any time after construction and as often as needed. A new piece of state that shows on screen
// belongs here and not in the handlers.
void CheckoutDialog::refresh() {
    title_->setText(title());
    subtitle_->setText(inputs_.isRefund ? kv::tr("checkout_subtitle_refund")
                                        : kv::tr("checkout_subtitle_payment"));
    const bool tendered = form_.showsTendered();
    tenderedBox_->setVisible(tendered);
    infoBox_->setVisible(!tendered);
    // Written only when it differs, because QLineEdit::setText() moves the cursor to the end:
    // rewriting the same text on every keystroke would throw the user out of the middle of the
    // number.
    if (tendered_->text() != form_.tenderedText()) tendered_->setText(form_.tenderedText());
    const double change = form_.change();
    // Zero counts as paid, so an exact amount is green with the check icon. statusText() makes the
    // same test; change both together, or the colour and the words will disagree.
    const QColor tone = change >= 0 ? c::green() : c::red();
    statusIcon_->setPixmap(ui::icon::pixmap(change >= 0 ? "check_circle" : "pending", 20, tone,
                                            devicePixelRatioF(), layoutDirection()));
    status_->setText(statusText());
    pos_ui::setLabelColor(status_, tone);
    // Each key looks up its count by value, so a reset or a typed amount updates all badges from
    // whatever counts the form holds after it.
    for (auto* key : denominations_) key->setCount(form_.countOf(key->denomination().value));
    for (auto* tile : tiles_) tile->setSelected(tile->method().code == form_.method());
    // These codes, like those in lookOf(), have to match the ones payMethods() gives; a renamed
    // code would leave its section hidden.
    chequeSection_->setVisible(form_.method() == QLatin1String("cheque"));
    transferSection_->setVisible(form_.method() == QLatin1String("virement"));
}

QString CheckoutDialog::title() const {
    return inputs_.isRefund ? kv::tr("checkout_title_refund") : kv::tr("checkout_title");
}

QString CheckoutDialog::amountText() const {
    return amount_->text();
}

// The sign of the change selects the wording and is then dropped: 2.5 reads as change of 2.5, and
// -7.5 as 7.5 remaining to pay.
QString CheckoutDialog::statusText() const {
    const double change = form_.change();
    if (change >= 0)
        return kv::tr("change_label") + QLatin1Char(' ') +
               pos_ui::leftToRight(money(change, inputs_.currency));
    return kv::tr("remaining_to_pay") + QLatin1Char(' ') +
           pos_ui::leftToRight(money(std::fabs(change), inputs_.currency));
}

// Asks isHidden() and not isVisible(), which is false for every child until the dialog itself is
// on screen. This way the answer is right before the dialog is shown as well.
bool CheckoutDialog::showsTendered() const {
    return !tenderedBox_->isHidden();
}

bool CheckoutDialog::showsInfo() const {
    return !infoBox_->isHidden();
}

QLineEdit* CheckoutDialog::tenderedField() const {
    return tendered_;
}

// Null when no tile has this code, so callers must check the result if the code may be unknown.
PayMethodTile* CheckoutDialog::methodTile(const QString& code) const {
    for (auto* tile : tiles_) {
        if (tile->method().code == code) return tile;
    }
    return nullptr;
}

// Compares doubles exactly, which works for a value taken from denominations(). A computed one can
// miss: 0.1 + 0.2 is not equal to 0.3. Returns null when nothing matches.
DenominationButton* CheckoutDialog::denominationButton(double value) const {
    for (auto* key : denominations_) {
        if (key->denomination().value == value) return key;
    }
    return nullptr;
}

QAbstractButton* CheckoutDialog::confirmButton() const {
    return confirm_;
}
QAbstractButton* CheckoutDialog::cancelButton() const {
    return cancel_;
}
QAbstractButton* CheckoutDialog::closeButton() const {
    return close_;
}
QAbstractButton* CheckoutDialog::resetButton() const {
    return reset_;
}
QLineEdit* CheckoutDialog::chequeNumberField() const {
    return chequeNumber_;
}
QLineEdit* CheckoutDialog::chequeDueDateField() const {
    return chequeDueDate_;
}
QLineEdit* CheckoutDialog::referenceField() const {
    return reference_;
}

// On a refusal the view is left as it was, so the tile and sections of the method chosen before
// stay in place under the notice.
void CheckoutDialog::selectMethod(const QString& code) {
    if (const auto refusal = form_.selectMethod(code)) {
        showError(kv::tr(refusal->key), "info");
        return;
    }
    refresh();
}

// The form updates the amount and the counts; refresh() then shows both, so the field's text is
// not edited directly here.
void CheckoutDialog::addDenomination(double value) {
    form_.addDenomination(value);
    refresh();
}

void CheckoutDialog::resetTendered() {
    form_.resetTendered();
    refresh();
}

void CheckoutDialog::showError(const QString& message, std::string icon) {
    ui::NoticeQueue::post(this,
                          {.text = message, .ground = c::red(), .icon = std::move(icon), .owner = this});
}

void CheckoutDialog::confirm() {
    // A second click on Confirm after the dialog has finished stops here and does not run the
    // form's confirmation again.
    if (isFinished()) return;
    auto outcome = form_.confirm();
    // A refusal leaves the dialog open with everything entered, so the user can correct it and
    // confirm again.
    if (const auto* refusal = std::get_if<CheckoutForm::Refusal>(&outcome)) {
        showError(kv::tr(refusal->key));
        return;
    }
    // The result has to go out before accept(). The other way round, the `finished` handler could
    // deliver an empty result first, and the real payment would then be dropped as a second
    // delivery.
    finish(std::get<PaymentResult>(std::move(outcome)));
    accept();
}

void CheckoutDialog::finish(std::optional<PaymentResult> result) {
    if (delivered_) return;
    // Set before the callback runs, so a callback that itself closes the dialog cannot cause a
    // second call. An empty callback is skipped, since calling an empty std::function throws.
    delivered_ = true;
    if (onResult_) onResult_(std::move(result));
}

// Sets the date on the field and not in the form, whose copy is filled by the field's textChanged
// handler; that keeps the two from drifting apart.
void CheckoutDialog::setChequeDueDate(const QDate& date) {
    chequeDueDate_->setDate(date);
}

void CheckoutDialog::changeEvent(QEvent* event) {
    ui::Dialog::changeEvent(event);
    // Lets the titles and the status line be written again in the new language. The test of
    // `title_` guards against an event that comes before the widgets are built.
    if (event->type() == QEvent::LanguageChange && title_) refresh();
}

}  // namespace kv
