#include "features/settings/presentation/settings_pieces.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"

namespace kv::settings_ui {

namespace {

// A label whose text starts at the start side of the layout, whatever the text's own direction:
// an English name in an Arabic screen sits on the right like the Arabic texts around it. Centred
// labels stay centred.
class StartLabel : public QLabel {
public:
    StartLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { align(); }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange) align();
        QLabel::changeEvent(event);
    }

private:
    void align() {
        const Qt::Alignment current = alignment();
        if (current & Qt::AlignHCenter) return;
        const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        setAlignment(Qt::AlignAbsolute | side | (current & Qt::AlignVertical_Mask));
    }
};

}  // namespace

QLabel* label(const QString& text, qreal pixelSize, QFont::Weight weight, QColor textColor, QWidget* parent) {
    auto* l = new StartLabel(text, parent);
    l->setFont(ui::sizedFont(l->font(), pixelSize, weight));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, textColor);
    l->setPalette(palette);
    return l;
}

QLabel* iconLabel(std::string_view icon, int size, QColor iconColor, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFixedSize(size, size);
    l->setPixmap(ui::icon::pixmap(icon, size, iconColor, l->devicePixelRatioF()));
    return l;
}

// ---- SectionCard ----

SectionCard::SectionCard(std::string_view icon, QColor iconColor, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 18);
    column->setSpacing(12);
    titleRow_ = new QHBoxLayout;
    titleRow_->setSpacing(10);
    titleRow_->addWidget(iconLabel(icon, 20, iconColor, this));
    title_ = label({}, 15, QFont::Bold, QColor(color::ink), this);
    title_->setObjectName(QStringLiteral("sectionTitle"));
    titleRow_->addWidget(title_);
    titleRow_->addStretch(1);
    column->addLayout(titleRow_);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, QColor(color::border));
    divider->setPalette(palette);
    column->addWidget(divider);
    body_ = new QVBoxLayout;
    body_->setSpacing(12);
    column->addLayout(body_);
}

void SectionCard::setTitle(const QString& title) {
    title_->setText(title);
}

QString SectionCard::title() const {
    return title_->text();
}

void SectionCard::setTrailing(QWidget* trailing) {
    trailing->setParent(this);
    titleRow_->addWidget(trailing);
}

void SectionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(color::border), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---- ToggleSwitch ----

ToggleSwitch::ToggleSwitch(QColor onColor, QWidget* parent, bool small)
    : QAbstractButton(parent), on_(std::move(onColor)), small_(small), slide_(new ui::Glide(this, 150)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return small_ ? QSize(36, 20) : QSize(46, 26);
}

void ToggleSwitch::checkStateSet() {
    slide_->setTarget(isChecked() ? 1 : 0);
}

void ToggleSwitch::nextCheckState() {
    if (locked_) return;
    QAbstractButton::nextCheckState();
    slide_->setTarget(isChecked() ? 1 : 0);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = slide_->value();
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal r = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(ui::mixColors(QColor(0xFFCBD5E1), on_, t));
    if (!isEnabled()) p.setOpacity(0.5);
    p.drawRoundedRect(track, r, r);
    const qreal d = track.height() - 4;
    // The thumb sits at the end side when on: the right, or the left in a right-to-left layout.
    qreal from = track.left() + 2, to = track.right() - 2 - d;
    if (ui::rightToLeft(this)) std::swap(from, to);
    const qreal x = from + (to - from) * t;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

// ---- ToggleTile ----

ToggleTile::ToggleTile(std::string_view icon, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto* square = new QLabel(this);
    square->setFixedSize(34, 34);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(ui::icon::pixmap(icon, 18, QColor(color::blue), square->devicePixelRatioF()));
    square->setStyleSheet(QStringLiteral("background: #DBEAFE; border-radius: 8px;"));
    row->addWidget(square);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = label({}, 14, QFont::DemiBold, QColor(color::ink), this);
    subtitle_ = label({}, 12, QFont::Normal, QColor(color::grey), this);
    subtitle_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    toggle_ = new ToggleSwitch(QColor(color::blue), this);
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
}

void ToggleTile::setTexts(const QString& title, const QString& subtitle) {
    title_->setText(title);
    subtitle_->setText(subtitle);
}

QString ToggleTile::title() const {
    return title_->text();
}

void ToggleTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(color::border), 1));
    p.setBrush(QColor(color::paleBox));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---- ChoiceChip ----

ChoiceChip::ChoiceChip(const QString& text, const Style& style, QWidget* parent)
    : QAbstractButton(parent), style_(style), chosen_(new ui::Glide(this, 150)) {
    setText(text);
    setCheckable(true);
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ChoiceChip::setLeading(const QString& text) {
    leading_ = text;
    updateGeometry();
    update();
}

void ChoiceChip::setIcon(std::string_view icon) {
    icon_ = std::string(icon);
    updateGeometry();
    update();
}

void ChoiceChip::setCaption(const QString& caption) {
    caption_ = caption;
    updateGeometry();
    update();
}

void ChoiceChip::checkStateSet() {
    chosen_->setTarget(isChecked() ? 1 : 0);
}

void ChoiceChip::nextCheckState() {
    // A chip is chosen by its owner (one of many); a tap only asks.
}

QSize ChoiceChip::sizeHint() const {
    const QFont f = ui::sizedFont(font(), style_.textSize, style_.weight);
    qreal w = QFontMetricsF(f).horizontalAdvance(text());
    if (!caption_.isEmpty())
        w = std::max(w, QFontMetricsF(ui::sizedFont(font(), 11)).horizontalAdvance(caption_));
    if (!leading_.isEmpty()) w += QFontMetricsF(f).horizontalAdvance(leading_) + 8;
    if (!icon_.empty()) w += 18 + 8;
    if (style_.showCheck) w += 16 + 6;
    return {static_cast<int>(std::ceil(w)) + 2 * 14, style_.height};
}

void ChoiceChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = chosen_->value();
    const QColor c = style_.color;
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor restGround(color::paleBox), restBorder(0xFFCBD5E1);
    const QColor chosenGround = style_.filled ? c : ui::withOpacity(c, 0.08);
    const QColor ink = ui::mixColors(QColor(color::body), style_.filled ? QColor(Qt::white) : c, t);
    const qreal borderWidth = 1 + (style_.border - 1) * t;
    p.setPen(QPen(ui::mixColors(restBorder, c, t), borderWidth));
    p.setBrush(ui::mixColors(restGround, chosenGround, t));
    p.drawRoundedRect(box.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 12,
                      12);
    if (!isEnabled()) p.setOpacity(0.5);

    const QFont f = ui::sizedFont(font(), style_.textSize, style_.weight);
    const QFont captionFont = ui::sizedFont(font(), 11);
    const qreal leadingWidth = leading_.isEmpty() ? 0 : QFontMetricsF(f).horizontalAdvance(leading_) + 8;
    const qreal iconWidth = icon_.empty() ? 0 : 18 + 8;
    const qreal textWidth =
        std::max(QFontMetricsF(f).horizontalAdvance(text()),
                 caption_.isEmpty() ? 0 : QFontMetricsF(captionFont).horizontalAdvance(caption_));
    const qreal checkWidth = style_.showCheck && isChecked() ? 16 + 6 : 0;
    const qreal total = leadingWidth + iconWidth + textWidth + checkWidth;
    const bool rtl = ui::rightToLeft(this);
    // Laid out from the start side: leading, icon, text, check.
    qreal x = (width() - total) / 2;
    auto place = [&](qreal w) {
        const QRectF r(rtl ? width() - x - w : x, 0, w, height());
        x += w;
        return r;
    };
    p.setPen(ink);
    if (!leading_.isEmpty()) {
        p.setFont(f);
        const QRectF r = place(leadingWidth);
        p.drawText(r.adjusted(rtl ? 8 : 0, 0, rtl ? 0 : -8, 0), Qt::AlignCenter, leading_);
    }
    if (!icon_.empty()) {
        const QRectF r = place(iconWidth);
        ui::icon::paint(p, icon_, QRectF(rtl ? r.right() - 18 : r.left(), (height() - 18) / 2.0, 18, 18), ink,
                        layoutDirection());
    }
    const QRectF textBox = place(textWidth);
    p.setFont(f);
    if (caption_.isEmpty()) {
        ui::drawTextLine(p, textBox, Qt::AlignCenter, text());
    } else {
        const qreal h1 = QFontMetricsF(f).height(), h2 = QFontMetricsF(captionFont).height();
        const qreal top = (height() - h1 - h2) / 2;
        ui::drawTextLine(p, QRectF(textBox.left(), top, textBox.width(), h1), Qt::AlignCenter, text());
        p.setFont(captionFont);
        p.setPen(ui::withOpacity(ink, 0.75));
        ui::drawTextLine(p, QRectF(textBox.left(), top + h1, textBox.width(), h2), Qt::AlignCenter, caption_);
    }
    if (checkWidth > 0) {
        const QRectF r = place(checkWidth);
        ui::icon::paint(p, "check", QRectF(rtl ? r.left() : r.right() - 16, (height() - 16) / 2.0, 16, 16),
                        ink);
    }
}

// ---- Buttons, chips, dots ----

ui::Button* actionButton(QColor c, std::string_view icon, const QString& text, bool outlined,
                         QWidget* parent) {
    auto* b = new ui::Button(outlined ? ui::Button::Variant::Outlined : ui::Button::Variant::Filled, text,
                             icon, parent);
    if (outlined) {
        b->setColors({.ground = Qt::transparent, .ink = c, .border = ui::withOpacity(c, 120.0 / 255)});
    } else {
        b->setColors({.ground = c, .ink = Qt::white, .border = Qt::transparent});
    }
    b->setIconPixelSize(18);
    b->setTextStyle({14, QFont::DemiBold});
    b->setRadius(10);
    return b;
}

ui::Button* headerTextButton(std::string_view icon, QColor ink, QWidget* parent) {
    auto* button = new ui::Button(ui::Button::Variant::Text, {}, icon, parent);
    button->setColors({.ground = Qt::transparent, .ink = ink, .border = Qt::transparent});
    button->setControlHeight(34);
    button->setTextStyle({14, QFont::DemiBold});
    return button;
}

ui::Button* miniIconButton(std::string_view icon, const QString& tooltip, QColor c, QWidget* parent) {
    auto* b = new ui::Button(ui::Button::Variant::Icon, {}, icon, parent);
    b->setColors(
        {.ground = ui::withOpacity(c, 18.0 / 255), .ink = c, .border = ui::withOpacity(c, 60.0 / 255)});
    b->setControlHeight(32);
    b->setIconPixelSize(18);
    b->setRadius(8);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    return b;
}

ui::Badge* miniChip(const QString& text, QColor ground, QColor ink, QWidget* parent) {
    ui::Badge::Style style;
    style.color = ground;
    style.groundOpacity = ground.alphaF();
    style.borderOpacity = 0;
    style.textOpacity = 1;
    style.textColor = ink;
    style.pixelSize = 11;
    style.capitals = false;
    style.letterSpacing = 0;
    style.radius = 6;
    style.paddingX = 8;
    style.paddingY = 3;
    return new ui::Badge(text, style, parent);
}

namespace {
class Dot : public QWidget {
public:
    Dot(QColor c, QWidget* parent) : QWidget(parent), color_(std::move(c)) { setFixedSize(9, 9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};
}  // namespace

QWidget* statusDot(QColor c, QWidget* parent) {
    return new Dot(std::move(c), parent);
}

// ---- Empty state, banner, scrolling ----

SmallEmptyState::SmallEmptyState(std::string_view icon, const QString& message, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 16, 8, 16);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(iconLabel(icon, 40, QColor(0xFFCBD5E1), this), 0, Qt::AlignHCenter);
    message_ = label(message, 13, QFont::Normal, QColor(color::grey), this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    column->addWidget(message_);
    column->addStretch(1);
}

QString SmallEmptyState::message() const {
    return message_->text();
}

// ---- LogoBox, LabelledField ----

bool fileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

LogoBox::LogoBox(int size, std::string_view placeholderIcon, QWidget* parent)
    : QWidget(parent), placeholderIcon_(placeholderIcon) {
    setFixedSize(size, size);
}

void LogoBox::setPath(const QString& path, bool highlight) {
    highlight_ = highlight;
    image_ = QImage();
    if (fileExists(path)) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        image_ = reader.read();
    }
    update();
}

void LogoBox::setPlaceholderText(const QString& text) {
    placeholderText_ = text;
    update();
}

void LogoBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(highlight_ ? QColor(color::blue) : QColor(color::border), highlight_ ? 2 : 1));
    p.setBrush(QColor(color::paleBox));
    p.drawRoundedRect(box, 12, 12);
    if (!image_.isNull()) {
        const QRectF inner = box.adjusted(6, 6, -6, -6);
        QSizeF size = image_.size();
        size.scale(inner.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(inner.center().x() - size.width() / 2, inner.center().y() - size.height() / 2,
                           size.width(), size.height()),
                    image_);
        return;
    }
    const qreal iconSize = width() * 0.34;
    const qreal textHeight = placeholderText_.isEmpty() ? 0 : 16;
    const qreal top = (height() - iconSize - textHeight) / 2;
    ui::icon::paint(p, placeholderIcon_, QRectF((width() - iconSize) / 2, top, iconSize, iconSize),
                    QColor(color::faint));
    if (!placeholderText_.isEmpty()) {
        p.setPen(QColor(color::faint));
        p.setFont(ui::sizedFont(font(), 11));
        p.drawText(QRectF(0, top + iconSize, width(), textHeight), Qt::AlignCenter, placeholderText_);
    }
}

LabelledField::LabelledField(std::string_view icon, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    label_ = label({}, 12, QFont::Medium, QColor(color::grey), this);
    column->addWidget(label_);
    auto* field = new ui::TextField(this);
    field->setLeadingIcon(icon);
    field->setMinimumHeight(40);
    field_ = field;
    column->addWidget(field);
}

void LabelledField::setTexts(const QString& labelText, const QString& hint) {
    label_->setText(labelText);
    field_->setPlaceholderText(hint);
}

void LabelledField::showText(const QString& text) {
    if (field_->text() != text) field_->setText(text);
}

QWidget* infoBanner(std::string_view icon, const QString& text, QColor ink, QColor ground, QColor border,
                    QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("infoBanner"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#infoBanner { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(ground.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(iconLabel(icon, 20, ink, box), 0, Qt::AlignTop);
    auto* l = label(text, 13, QFont::Normal, ink, box);
    l->setObjectName(QStringLiteral("bannerText"));
    l->setWordWrap(true);
    row->addWidget(l, 1);
    return box;
}

ui::Dialog::Options whiteCardOptions(int width, bool outsideClickCloses) {
    ui::Dialog::Options o;
    o.width = width;
    o.outsideClickCloses = outsideClickCloses;
    o.padding = {};
    o.radius = 16;
    o.cardColor = Qt::white;
    return o;
}

HeaderBand::HeaderBand(QColor ground, QWidget* parent) : QWidget(parent), ground_(ground) {}

void HeaderBand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(ground_);
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 20), 16, 16);
}

QScrollArea* scrollingColumn(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("tabScroll"));
    scroll->setStyleSheet(
        QStringLiteral("#tabScroll, #tabScroll > QWidget > QWidget { background: transparent; }"));
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 4px 2px 4px 0; }"
        "QScrollBar::handle:vertical { background: rgba(100,116,139,110); border-radius: 3px; min-height: "
        "32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    content->setParent(scroll);
    scroll->setWidget(content);
    return scroll;
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

void postNotice(QWidget* widget, const SettingsNotice& notice, QObject* owner) {
    ui::Notice n;
    n.text = notice.text;
    n.duration = notice.duration;
    n.owner = owner;
    switch (notice.tone) {
        case SettingsNotice::Tone::plain:
            n.icon = "info";
            break;
        case SettingsNotice::Tone::success:
            n.ground = QColor(color::green);
            n.icon = "check_circle";
            break;
        case SettingsNotice::Tone::warning:
            n.ground = QColor(color::orange);
            n.icon = "warning";
            n.cornerRadius = 8;
            break;
        case SettingsNotice::Tone::error:
            n.ground = QColor(color::red);
            n.icon = "error";
            n.cornerRadius = 8;
            break;
    }
    ui::NoticeQueue::post(widget, std::move(n));
}

}  // namespace kv::settings_ui
