/*
 * Builds the variant dialog from top to bottom: title, scrolling rows, cancel button. A click on a
 * row stores that variant in chosen_ and accepts; cancelling leaves chosen_ empty. Both ways end
 * in the finished handler, which passes chosen_ to the answer callback. The rows paint themselves,
 * and their texts are also kept in rowTexts_ so that they can be read back without the widgets.
 */
#include "features/catalog/presentation/dialogs/product_variant_dialog.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/ui/button.h"
#include "core/ui/glide.h"
#include "core/ui/painting.h"
#include "core/ui/scroll_column.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/logic/product_choice.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

constexpr int kRowHeight = 64;
constexpr int kMaxHeight = 600;

// One variant: title and "SKU: …" at the start, the price in green at the end; lit under the pointer.
class VariantRow : public QAbstractButton {
public:
    VariantRow(QString title, QString subtitle, QString price, QWidget* parent)
        : QAbstractButton(parent),
          subtitle_(std::move(subtitle)),
          price_(std::move(price)),
          hover_(new ui::Glide(this, 120)) {
        // The title is kept as the button's own text; paintEvent reads it back through text().
        setText(std::move(title));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kRowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void enterEvent(QEnterEvent* e) override {
        hover_->setTarget(1);
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        hover_->setTarget(0);
        QAbstractButton::leaveEvent(e);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The glide runs between 0 and 1 and serves as the opacity of the ground, so a row at rest
        // draws none.
        if (hover_->value() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withOpacity(QColor(n::n100), hover_->value()));
            p.drawRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 8, 8);
        }
        const bool rtl = ui::rightToLeft(this);
        const QFont priceFont = ui::sizedFont(font(), 16, QFont::Bold);
        const qreal priceWidth = QFontMetricsF(priceFont).horizontalAdvance(price_) + 2;
        const qreal pad = 12;
        // The price gets its full width first and the texts share the rest, elided when too long.
        // In a row 452 wide with priceWidth 60, the text runs from 12 to 368 and the price from
        // 380 to 440; right to left, the price runs from 12 to 72 and the text from 84 to 440.
        const QRectF priceBox(rtl ? pad : width() - pad - priceWidth, 0, priceWidth, height());
        const QRectF textBox(rtl ? priceBox.right() + 12 : pad, 0, width() - 2 * pad - priceWidth - 12,
                             height());
        // AlignAbsolute stops Qt from swapping left and right by layout direction. The side is
        // already chosen here, so a second swap would undo it.
        const int start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        const QFont titleFont = ui::sizedFont(font(), 15, QFont::DemiBold);
        const QFont subFont = ui::sizedFont(font(), 13);
        p.setFont(titleFont);
        p.setPen(QColor(n::n900));
        ui::drawTextLine(p, QRectF(textBox.left(), 12, textBox.width(), 22), start | Qt::AlignVCenter,
                         QFontMetricsF(titleFont).elidedText(text(), Qt::ElideRight, textBox.width()));
        p.setFont(subFont);
        p.setPen(QColor(n::n500));
        ui::drawTextLine(p, QRectF(textBox.left(), 34, textBox.width(), 18), start | Qt::AlignVCenter,
                         QFontMetricsF(subFont).elidedText(subtitle_, Qt::ElideRight, textBox.width()));
        p.setFont(priceFont);
        p.setPen(ui::color(ui::roles::catalog::variantPrice));
        ui::drawTextLine(p, priceBox, Qt::AlignVCenter | Qt::AlignHCenter, price_);
    }

private:
    QString subtitle_, price_;
    ui::Glide* hover_;
};

ui::Dialog::Options variantOptions() {
    ui::Dialog::Options o;
    o.width = 500;
    // The top 20 and bottom 16 are subtracted again where the constructor limits the list's
    // height; change them together.
    o.padding = QMargins(24, 20, 24, 16);
    return o;
}

}  // namespace

ProductVariantDialog::ProductVariantDialog(QWidget* host, Product product, MoneyFormat price, Answer answer)
    : ui::Dialog(host, variantOptions()), product_(std::move(product)), answer_(std::move(answer)) {
    setObjectName(QStringLiteral("ProductVariantDialog"));
    QWidget* body = card();
    auto* column = bodyLayout();
    column->setSpacing(0);

    title_ = product_choice::variantDialogTitle(product_);
    auto* title = pos_ui::textLabel(title_, 20, QFont::Bold, QColor(n::n900), body);
    title->setObjectName(QStringLiteral("variantTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(14);
    column->addWidget(pos_ui::hairline(body, QColor(n::n200)));

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("variantList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    for (std::size_t i = 0; i < product_.variants.size(); ++i) {
        const ProductVariant& v = product_.variants[i];
        if (i > 0) rows->addWidget(pos_ui::hairline(list, QColor(n::n100)));
        // Positions passed to variantTitle count from 1, while the object names of the rows count
        // from 0.
        RowText text{product_choice::variantTitle(v, i + 1), product_choice::variantSubtitle(v),
                     price(v.price)};
        // The row copies the strings before the next line moves `text` away; in the other order it
        // would get emptied ones.
        auto* row = new VariantRow(text.title, text.subtitle, text.price, list);
        rowTexts_.push_back(std::move(text));
        row->setObjectName(QStringLiteral("variantRow%1").arg(i));
        // The handler keeps the index and reads the dialog's own product_, so it doesn't depend on
        // the caller's product. chosen_ has to be set before accept(), because the finished
        // handler reads it.
        connect(row, &QAbstractButton::clicked, this, [this, i] {
            chosen_ = product_.variants[i];
            accept();
        });
        rows->addWidget(row);
        rows_.push_back(row);
    }
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list was made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(list);
    ui::clearScrollGround(scroll);
    // The list takes what its rows need, up to what keeps the whole card within 600.
    const int listHeight = list->sizeHint().height();
    // The limit works out to 433. Six rows need 6 * 64 + 8 = 392 plus their hairlines and are
    // shown whole; seven rows need 448 for the rows alone, so the list stays at 433 and scrolls.
    scroll->setFixedHeight(std::min(listHeight, kMaxHeight - 20 - 16 - 60 - 14 - 1 - 56));
    column->addWidget(scroll);
    column->addWidget(pos_ui::hairline(body, QColor(n::n200)));

    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    addAction(cancel);
    cancel_ = cancel;

    // Taking the callback out of answer_ before calling it means it runs at most once, even if
    // finished were emitted again. The result code is ignored, since chosen_ already tells a
    // choice from a cancel.
    connect(this, &ui::Dialog::finished, this, [this](int) {
        if (auto answer = std::exchange(answer_, nullptr)) answer(chosen_);
    });
}

ProductVariantDialog* ProductVariantDialog::ask(QWidget* host, const Product& product, MoneyFormat price,
                                                Answer answer) {
    // The product is copied into the dialog, so the caller's need not outlive this call.
    auto* dialog = new ProductVariantDialog(host, product, std::move(price), std::move(answer));
    dialog->open();
    return dialog;
}

QString ProductVariantDialog::titleText() const {
    return title_;
}

}  // namespace kv
