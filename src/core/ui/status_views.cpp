#include "core/ui/status_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/ui/button.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/spinner.h"
#include "core/ui/theme.h"

namespace kv::ui {
namespace {

class StatusIconTile : public QWidget {
public:
    StatusIconTile(std::string_view iconName, QColor accent, int size, QWidget* parent)
        : QWidget(parent), icon_(iconName), accent_(std::move(accent)) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The scheme is read at each paint, so a tile without its own accent takes the current
        // primary whenever it is redrawn.
        const QColor accent = accent_.isValid() ? accent_ : currentScheme().primary;
        p.setPen(QPen(withOpacity(accent, 0.22), 1));
        p.setBrush(withOpacity(accent, 0.1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), width() * 0.27, width() * 0.27);
        // Sizes follow the tile: one 88 wide gets a corner radius of about 24 and a 44 wide icon
        // placed 22 in from each side.
        const qreal s = width() * 0.5;
        icon::paint(p, icon_, QRectF((width() - s) / 2, (height() - s) / 2, s, s), accent, layoutDirection());
    }

private:
    std::string icon_;
    QColor accent_;
};

QLabel* centredLabel(QWidget* parent, const QFont& font, const QColor& color) {
    auto* label = new PlainLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    // An invalid colour sets no style sheet, which leaves the label its inherited text colour.
    // HexArgb keeps the alpha that the plain name would drop.
    if (color.isValid()) label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

}  // namespace

EmptyState::EmptyState(std::string_view iconName, const Style& style, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emptyState"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(tokens::space::md);
    column->addStretch(1);
    column->addWidget(new StatusIconTile(iconName, style.accent, style.tileSize, this), 0, Qt::AlignHCenter);
    column->addSpacing(tokens::space::sm);
    title_ = centredLabel(this, tokens::font(font(), tokens::type::title), style.titleColor);
    title_->setObjectName(QStringLiteral("emptyTitle"));
    text_ = centredLabel(this, tokens::font(font(), tokens::type::body), style.textColor);
    text_->setObjectName(QStringLiteral("emptyText"));
    // The labels wrap: each is laid out across the room it gets (the title the whole width, the text
    // at most 420 wide in the middle), never by an alignment flag, which would give it the width of
    // its size hint but the height of its lines at the whole width, cutting lines off.
    column->addWidget(title_);
    text_->setMaximumWidth(420);
    QSizePolicy wide = text_->sizePolicy();
    wide.setHorizontalPolicy(QSizePolicy::Expanding);
    text_->setSizePolicy(wide);
    auto* textRow = new QHBoxLayout;
    textRow->addStretch(1);
    // The large stretch gives the text nearly all the width until its maximum stops it, and the
    // two side stretches share the rest: of 600 to share, 420 go to the text and 90 to each side.
    textRow->addWidget(text_, 1000);
    textRow->addStretch(1);
    column->addLayout(textRow);
    column->addStretch(1);
}

void EmptyState::setTexts(const QString& title, const QString& text) {
    title_->setText(boundedText(title));
    text_->setText(boundedText(text));
    text_->setVisible(!text.isEmpty());
}

QString EmptyState::title() const {
    return title_->text();
}

QString EmptyState::text() const {
    return text_->text();
}

void EmptyState::setAction(Button* button) {
    action_ = button;
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The last item is the closing stretch, so inserting at count - 1 lands just above it. With
    // six items the spacing goes in at 5; the count is then 7, so the button goes in at 6, after
    // the spacing and still before the stretch.
    column->insertSpacing(column->count() - 1, tokens::space::md);
    column->insertWidget(column->count() - 1, button, 0, Qt::AlignHCenter);
}

LoadingState::LoadingState(const Style& style, QWidget* parent) : QWidget(parent), style_(style) {
    setObjectName(QStringLiteral("loadingState"));
    QBoxLayout* box = style.pill ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    box->setSpacing(style.pill ? 10 : tokens::space::md);
    if (style.pill) box->setContentsMargins(18, 10, 18, 10);
    if (!style.pill) box->addStretch(1);
    box->addWidget(new Spinner(style.spinnerSize, style.spinner, style.pill ? 2 : 3.5, this), 0,
                   Qt::AlignCenter);
    text_ = centredLabel(this, tokens::font(font(), style.pill ? tokens::type::label : tokens::type::body),
                         style.textColor);
    // The caption is added with an alignment flag, which gives it the width of its size hint, so
    // the wrapping that centredLabel turned on is switched off to keep it on one line.
    text_->setWordWrap(false);
    text_->hide();
    box->addWidget(text_, 0, Qt::AlignCenter);
    if (!style.pill) box->addStretch(1);
    if (style.pill) setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LoadingState::setText(const QString& text) {
    text_->setText(text);
    text_->setVisible(!text.isEmpty());
    // The pill has a fixed size policy and may float outside a layout, so it resizes itself. This
    // comes after the visibility change because a hidden caption takes no room in the layout.
    if (style_.pill) adjustSize();
}

QString LoadingState::text() const {
    return text_->text();
}

void LoadingState::paintEvent(QPaintEvent*) {
    if (!style_.pill) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(whiteAt(0.08), 1));
    p.setBrush(style_.pillGround);
    // A radius of half the height makes both ends full half circles.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
}

}  // namespace kv::ui
