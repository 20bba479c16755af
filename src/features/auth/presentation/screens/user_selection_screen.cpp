#include "features/auth/presentation/screens/user_selection_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/ui/app_logo.h"
#include "core/ui/provider_scope.h"
#include "features/auth/domain/repositories/auth_repository.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/auth/presentation/widgets/floating_notice.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/auth/presentation/widgets/sign_in_painting.h"
#include "features/device/domain/device_repository.h"

Q_LOGGING_CATEGORY(lcUserSelection, "kortiva.auth.users")

namespace kv {
namespace {

constexpr int kPageSide = 40;  // left and right of the title and the grid
constexpr int kPageTop = 36;
constexpr int kPageBottom = 56;
constexpr int kTitleGap = 8;
constexpr int kGridGap = 28;
const QColor kHintGrey(0xFF4B5563);

// Reads the cached users; hands over nothing when the read fails (what is shown then stays).
QCoro::Task<> readUsers(std::shared_ptr<AuthRepository> repository,
                        std::function<void(std::optional<QList<User>>)> done) {
    std::optional<QList<User>> users;
    try {
        users = co_await repository->getUsers();
    } catch (const std::exception& e) {
        qCWarning(lcUserSelection) << "cached users could not be read:" << e.what();
    }
    done(std::move(users));
}

// --- Header --------------------------------------------------------------------------------------

class HeaderBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(UserSelectionScreen::kHeaderColor));
        p.fillRect(QRect(0, height() - 1, width(), 1),
                   QColor::fromRgba(UserSelectionScreen::kHeaderRuleColor));
    }
};

// The terminal's device name and branch id, each after its icon, with a thin divider between.
class TerminalChip : public QWidget {
public:
    TerminalChip(QString deviceName, QString branchId, QWidget* parent)
        : QWidget(parent), device_(std::move(deviceName)), branch_(std::move(branchId)) {
        setObjectName(QStringLiteral("terminalChip"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setToolTip(device_ + QStringLiteral(" · ") + branch_);
    }

    QString deviceName() const { return device_; }
    QString branchId() const { return branch_; }

    QSize sizeHint() const override {
        const QFontMetricsF m(textFont());
        const qreal w = 2 * kPad + 2 * (kIcon + kIconGap) + m.horizontalAdvance(device_) +
                        m.horizontalAdvance(branch_) + 2 * kDividerGap + 1;
        return {static_cast<int>(std::ceil(w)), 36};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(whiteAt(0.08), 1));
        p.setBrush(whiteAt(0.05));
        p.drawRoundedRect(box, 10, 10);

        const QFont font = textFont();
        const QFontMetricsF m(font);
        p.setFont(font);
        // Left to right: monitor, name, divider, shop, branch id; the other way round in right to left.
        struct Piece {
            SignInIcon icon;
            QString text;
        };
        const Piece pieces[] = {{SignInIcon::Monitor, device_}, {SignInIcon::Store, branch_}};
        const bool rtl = rightToLeft(this);
        qreal x = kPad;
        auto advance = [&](qreal w) {
            const qreal start = rtl ? width() - x - w : x;
            x += w;
            return start;
        };
        for (int i = 0; i < 2; ++i) {
            const qreal iconX = advance(kIcon);
            paintSignInIcon(p, pieces[i].icon, QRectF(iconX, (height() - kIcon) / 2.0, kIcon, kIcon),
                            whiteAt(0.55));
            x += kIconGap;
            const qreal w = m.horizontalAdvance(pieces[i].text);
            const qreal textX = advance(w);
            p.setPen(whiteAt(0.85));
            drawTextLine(p, QRectF(textX, 0, w + 1, height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, pieces[i].text);
            if (i == 0) {
                x += kDividerGap;
                const qreal dividerX = advance(1);
                p.fillRect(QRectF(dividerX, (height() - 16) / 2.0, 1, 16), whiteAt(0.15));
                x += kDividerGap;
            }
        }
    }

private:
    static constexpr qreal kPad = 12, kIcon = 16, kIconGap = 8, kDividerGap = 12;
    QFont textFont() const { return sizedFont(font(), 13, QFont::Medium); }

    QString device_, branch_;
};

// The square sync action of the header.
class HeaderAction : public HoverButton {
public:
    explicit HeaderAction(QWidget* parent) : HoverButton(150, parent) {
        setObjectName(QStringLiteral("syncAction"));
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal h = hover() + (isDown() ? 0.6 : 0);
        p.setPen(QPen(whiteAt(0.1 + 0.06 * h), 1));
        p.setBrush(whiteAt(0.06 + 0.06 * h));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        paintSignInIcon(p, SignInIcon::Sync, QRectF(9.5, 9.5, 17, 17), whiteAt(0.8 + 0.2 * std::min(1.0, h)));
    }
};

// --- Empty state ---------------------------------------------------------------------------------

// The indigo button with the sync icon.
class FilledButton : public HoverButton {
public:
    FilledButton(QWidget* parent) : HoverButton(150, parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const qreal w = QFontMetricsF(textFont()).horizontalAdvance(text()) + 18 + 8 + 2 * 22;
        return {static_cast<int>(std::ceil(w)), 44};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ground = QColor::fromRgba(UserSelectionScreen::kButtonColor);
        ground = mixColors(ground, ground.lighter(115), hover());
        if (isDown()) ground = ground.darker(112);
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(rect()), 12, 12);

        paintIconCaption(p, QRectF(rect()), SignInIcon::Sync, 18, 8, text(), textFont(), Qt::white,
                         rightToLeft(this));
    }

private:
    QFont textFont() const { return sizedFont(font(), 14, QFont::DemiBold); }
};

// No cached users: a people icon, two lines and the sync button, centred.
class EmptyState : public QWidget {
public:
    explicit EmptyState(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("emptyState"));
        button = new FilledButton(this);
        button->setObjectName(QStringLiteral("emptyStateSyncButton"));
        retranslate();
    }

    void retranslate() {
        button->setText(kv::tr("sync_users"));
        button->resize(button->sizeHint());
        arrange();
        update();
    }

    FilledButton* button;

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Layout l = layout();
        const QColor accent = QColor::fromRgba(UserSelectionScreen::kProgressColor);
        p.setPen(QPen(withOpacity(accent, 0.22), 1));
        p.setBrush(withOpacity(accent, 0.1));
        p.drawRoundedRect(l.tile.adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
        paintSignInIcon(p, SignInIcon::People, l.tile.adjusted(22, 22, -22, -22), accent);

        p.setPen(Qt::white);
        p.setFont(titleFont());
        drawTextLine(p, l.title, Qt::AlignCenter, kv::tr("no_users"));
        p.setPen(whiteAt(0.5));
        drawWrappedCentred(p, l.subtitle, kv::tr("sync_to_load_accounts"), subtitleFont(), 3);
    }

private:
    struct Layout {
        QRectF tile, title, subtitle, button;
    };

    QFont titleFont() const { return sizedFont(font(), 20, QFont::Bold); }
    QFont subtitleFont() const { return sizedFont(font(), 14); }

    Layout layout() const {
        const qreal textWidth = std::min(420.0, width() - 48.0);
        const qreal titleHeight = QFontMetricsF(titleFont()).height();
        const qreal subtitleHeight =
            wrappedHeight(kv::tr("sync_to_load_accounts"), subtitleFont(), textWidth, 3);
        const QSizeF buttonSize = button->sizeHint();
        const qreal total = 84 + 22 + titleHeight + 8 + subtitleHeight + 26 + buttonSize.height();
        const qreal cx = width() / 2.0;
        qreal y = std::max(0.0, (height() - total) / 2 - 24);
        Layout l;
        l.tile = QRectF(cx - 42, y, 84, 84);
        y += 84 + 22;
        l.title = QRectF(cx - textWidth / 2, y, textWidth, titleHeight);
        y += titleHeight + 8;
        l.subtitle = QRectF(cx - textWidth / 2, y, textWidth, subtitleHeight);
        y += subtitleHeight + 26;
        l.button = QRectF(QPointF(cx - buttonSize.width() / 2, y), buttonSize);
        return l;
    }

    void arrange() { button->setGeometry(layout().button.toAlignedRect()); }
};

// --- Syncing pill --------------------------------------------------------------------------------

class SyncingPill : public QWidget {
public:
    explicit SyncingPill(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("syncingPill"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ring_ = new ProgressRing(16, QColor::fromRgba(UserSelectionScreen::kProgressColor), 2.2, this);
        retranslate();
    }

    void retranslate() {
        const qreal w = QFontMetricsF(textFont()).horizontalAdvance(kv::tr("syncing_users"));
        resize(static_cast<int>(std::ceil(kShadow * 2 + 16 + 16 + 10 + w + 20)), kShadow * 2 + 40);
        placeRing();
        update();
    }

    static constexpr int kShadow = 12;

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LayoutDirectionChange) placeRing();
        QWidget::changeEvent(e);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
        ui::paintSoftShadow(p, box, 20, QColor(0, 0, 0, 110), 16, QPointF(0, 4));
        p.setPen(QPen(QColor::fromRgba(UserSelectionScreen::kHeaderRuleColor), 1));
        p.setBrush(QColor::fromRgba(UserSelectionScreen::kHeaderColor));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        const bool rtl = rightToLeft(this);
        const QRectF text =
            rtl ? box.adjusted(20, 0, -(16 + 16 + 10), 0) : box.adjusted(16 + 16 + 10, 0, -20, 0);
        p.setPen(whiteAt(0.85));
        p.setFont(textFont());
        drawTextLine(p, text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                     kv::tr("syncing_users"));
    }

private:
    QFont textFont() const { return sizedFont(font(), 13, QFont::Medium); }
    void placeRing() {
        const int x = rightToLeft(this) ? width() - kShadow - 16 - 16 : kShadow + 16;
        ring_->move(x, kShadow + 12);
    }

    ProgressRing* ring_;
};

// --- Grid page -----------------------------------------------------------------------------------

// The title, the subtitle and the grid of cards, as one scrolling page. It paints the cards' shadows
// beneath them.
class UserGridPage : public QWidget {
public:
    explicit UserGridPage(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("userGrid"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setUsers(const QList<User>& users, const std::function<void(const User&)>& onTap) {
        qDeleteAll(cards);
        cards.clear();
        for (const User& user : users) {
            auto* card = new UserCard(
                user, [onTap, user] { onTap(user); }, this);
            card->show();
            cards.push_back(card);
        }
        arrange();
        updateGeometry();
        update();
    }

    QList<UserCard*> cards;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const Grid g = grid(width);
        const int rows = (static_cast<int>(cards.size()) + g.columns - 1) / g.columns;
        const qreal gridHeight =
            rows == 0 ? 0 : rows * g.tileHeight + (rows - 1) * UserSelectionScreen::kTileSpacing;
        return static_cast<int>(std::ceil(g.top + gridHeight + kPageBottom));
    }
    QSize sizeHint() const override { return {800, heightForWidth(800)}; }

    void arrange() {
        const Grid g = grid(width());
        const bool rtl = rightToLeft(this);
        for (int i = 0; i < cards.size(); ++i) {
            const int row = i / g.columns;
            const int column = i % g.columns;
            const qreal offset = column * (g.tileWidth + UserSelectionScreen::kTileSpacing);
            const qreal x = rtl ? width() - kPageSide - offset - g.tileWidth : kPageSide + offset;
            const qreal y = g.top + row * (g.tileHeight + UserSelectionScreen::kTileSpacing);
            const QRectF tile(x, y, g.tileWidth, g.tileHeight);
            cards[i]->setGeometry(
                tile.adjusted(-UserCard::kMargin, -UserCard::kMargin, UserCard::kMargin, UserCard::kMargin)
                    .toRect());
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LayoutDirectionChange) arrange();
        if (e->type() == QEvent::LanguageChange) {
            arrange();
            updateGeometry();
            update();
        }
        QWidget::changeEvent(e);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(UserSelectionScreen::kPageColor));
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const bool rtl = rightToLeft(this);
        const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;
        const QRectF textArea(kPageSide, kPageTop, width() - 2 * kPageSide, titleHeight());
        p.setPen(Qt::white);
        p.setFont(titleFont());
        drawTextLine(p, textArea, start, kv::tr("select_your_profile"));
        p.setPen(whiteAt(0.45));
        p.setFont(subtitleFont());
        drawTextLine(p,
                     QRectF(kPageSide, kPageTop + titleHeight() + kTitleGap, width() - 2 * kPageSide,
                            QFontMetricsF(subtitleFont()).height()),
                     start, kv::tr("choose_account_subtitle"));
        for (const UserCard* card : cards) card->paintShadow(p);
    }

private:
    struct Grid {
        int columns;
        qreal tileWidth, tileHeight, top;
    };

    QFont titleFont() const { return sizedFont(font(), 30, QFont::Bold); }
    QFont subtitleFont() const { return sizedFont(font(), 14); }
    qreal titleHeight() const { return QFontMetricsF(titleFont()).height(); }

    Grid grid(int width) const {
        const int inner = std::max(1, width - 2 * kPageSide);
        const int columns = UserSelectionScreen::columnsFor(inner);
        const qreal tileWidth =
            (inner - (columns - 1) * UserSelectionScreen::kTileSpacing) / static_cast<qreal>(columns);
        const qreal top =
            kPageTop + titleHeight() + kTitleGap + QFontMetricsF(subtitleFont()).height() + kGridGap;
        return {columns, tileWidth, tileWidth / UserSelectionScreen::kTileAspect, top};
    }
};

// The body's area: the pages, with the pill floating over them.
class BodyArea : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (onResize) onResize();
    }
};

}  // namespace

// --- Card ----------------------------------------------------------------------------------------

UserCard::UserCard(User user, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      user_(std::move(user)),
      onTap_(std::move(onTap)),
      scale_(new Glide(this, kScaleMs)),
      hover_(new Glide(this, kHoverMs)) {
    setObjectName(QStringLiteral("userCard"));
    setMouseTracking(true);
    setAccessibleName(user_.name);
    scale_->setRepaint([this] { repaintWithShadow(); });
    hover_->setRepaint([this] { repaintWithShadow(); });
}

QRectF UserCard::cardRect() const {
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

qreal UserCard::currentScale() const {
    return 1.0 + (kHoverScale - 1.0) * ui::easeOutCurve().valueForProgress(scale_->value());
}

void UserCard::repaintWithShadow() {
    // The shadow reaches beyond the widget: repaint the page around it too.
    if (parentWidget()) {
        parentWidget()->update(geometry().adjusted(-40, -40, 40, 48));
    } else {
        update();
    }
}

void UserCard::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    scale_->setTarget(hovered ? 1 : 0);
    hover_->setTarget(hovered ? 1 : 0);
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void UserCard::mouseMoveEvent(QMouseEvent* event) {
    setHovered(cardRect().contains(event->position()));
    QWidget::mouseMoveEvent(event);
}

void UserCard::leaveEvent(QEvent* event) {
    setHovered(false);
    pressed_ = false;
    QWidget::leaveEvent(event);
}

void UserCard::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton && cardRect().contains(event->position());
    if (!pressed_) QWidget::mousePressEvent(event);
}

void UserCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool tap = pressed_ && event->button() == Qt::LeftButton && cardRect().contains(event->position());
    pressed_ = false;
    if (tap && onTap_) {
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void UserCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) update();
    QWidget::changeEvent(event);
}

void UserCard::paintShadow(QPainter& p) const {
    const RoleAppearance role = roleAppearance();
    const QRectF card = cardRect().translated(pos());
    const qreal s = currentScale();
    const qreal h = hover_->value();
    p.save();
    p.translate(card.center());
    p.scale(s, s);
    p.translate(-card.center());
    if (h < 1)
        ui::paintSoftShadow(p, card, kRadius, QColor(0, 0, 0, static_cast<int>(0.3 * 255 * (1 - h))), 8,
                            {0, 4});
    if (h > 0) ui::paintSoftShadow(p, card, kRadius, withOpacity(role.color, 0.25 * h), 20, {0, 8});
    p.restore();
}

void UserCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const RoleAppearance role = roleAppearance();
    const QRectF card = cardRect();
    const qreal s = currentScale();
    const qreal h = hover_->value();
    p.translate(card.center());
    p.scale(s, s);
    p.translate(-card.center());

    // Ground and border.
    const qreal borderWidth = 1.0 + 0.5 * h;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kGround));
    p.drawRoundedRect(card, kRadius, kRadius);
    p.setPen(QPen(mixColors(whiteAt(0.07), withOpacity(role.color, 0.5), h), borderWidth));
    p.setBrush(Qt::NoBrush);
    const qreal inset = borderWidth / 2;
    p.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), kRadius - inset, kRadius - inset);

    // Content, a column centred on the card as it is with a one-line name; a longer name takes its
    // second line below, so the avatars of a row stay level.
    const QRectF inner = card.adjusted(20, 20, -20, -20);
    const QFont nameFont = sizedFont(font(), 15, QFont::Bold);
    const QString label = role.label.toUpper();
    const QFont badgeFont = sizedFont(font(), 10, QFont::Bold, letterSpacingFor(label, 1.4));
    const QFont hintFont = sizedFont(font(), 12);
    const qreal oneLine = QFontMetricsF(nameFont).height();
    const qreal nameHeight = std::max(oneLine, wrappedHeight(user_.name, nameFont, inner.width(), 2));
    const QFontMetricsF badgeMetrics(badgeFont);
    const qreal badgeHeight = label.isEmpty() ? 0 : badgeMetrics.height() + 8;
    const qreal hintHeight = QFontMetricsF(hintFont).height();
    const qreal total = 72 + 14 + oneLine + (label.isEmpty() ? 0 : 10 + badgeHeight) + 14 + hintHeight;
    qreal y = inner.top() + std::max(0.0, (inner.height() - total) / 2);
    const qreal cx = card.center().x();

    const QRectF avatar(cx - 36, y, 72, 72);
    ui::paintSoftShadow(p, avatar, 36, withOpacity(role.color, 0.45), 16, {0, 6});
    p.setPen(Qt::NoPen);
    p.setBrush(role.gradientAcross(avatar));
    p.drawEllipse(avatar);
    p.setPen(Qt::white);
    p.setFont(sizedFont(font(), 30, QFont::Bold));
    drawTextLine(p, avatar, Qt::AlignCenter, initials());
    y += 72 + 14;

    p.setPen(Qt::white);
    drawWrappedCentred(p, QRectF(inner.left(), y, inner.width(), nameHeight), user_.name, nameFont, 2);
    y += nameHeight;

    if (!label.isEmpty()) {
        y += 10;
        const qreal badgeWidth = std::min(inner.width(), badgeMetrics.horizontalAdvance(label) + 20);
        const QRectF badge(cx - badgeWidth / 2, y, badgeWidth, badgeHeight);
        p.setPen(QPen(withOpacity(role.color, 0.3), 1));
        p.setBrush(withOpacity(role.color, 0.15));
        p.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.setPen(withOpacity(role.color.lighter(135), 0.9));
        p.setFont(badgeFont);
        drawTextLine(p, badge, Qt::AlignCenter,
                     badgeMetrics.elidedText(label, Qt::ElideRight, badgeWidth - 12));
        y += badgeHeight;
    }
    y += 14;

    const QString hint = kv::tr("enter_pin");
    const QFontMetricsF hintMetrics(hintFont);
    const qreal icon = 12, gap = 6;
    const qreal hintWidth = std::min(inner.width() - icon - gap, hintMetrics.horizontalAdvance(hint));
    const qreal left = cx - (icon + gap + hintWidth) / 2;
    const ui::IconTextRow row = ui::iconLeadingRow(left, icon, gap, hintWidth, rightToLeft(this));
    paintSignInIcon(p, SignInIcon::Lock, QRectF(row.iconX, y + (hintHeight - icon) / 2, icon, icon),
                    kHintGrey);
    p.setPen(kHintGrey);
    p.setFont(hintFont);
    drawTextLine(p, QRectF(row.textX, y, hintWidth + 1, hintHeight),
                 Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute,
                 hintMetrics.elidedText(hint, Qt::ElideRight, hintWidth + 1));
}

// --- Screen --------------------------------------------------------------------------------------

int UserSelectionScreen::columnsFor(int width) {
    // The fewest columns whose tiles, with the gaps between them, are at most kMaxTileWidth wide.
    return std::max(1, static_cast<int>(std::ceil((width + kTileSpacing) /
                                                  static_cast<double>(kMaxTileWidth + kTileSpacing))));
}

UserSelectionScreen::UserSelectionScreen(QWidget* parent, std::shared_ptr<AuthRepository> users,
                                         std::shared_ptr<DeviceRepository> device,
                                         std::shared_ptr<Clock> clock)
    : QWidget(parent),
      bloc_(ui::lookup<AuthBloc>(parent)),
      users_(users ? std::move(users) : sl().get<AuthRepository>()),
      device_(device ? std::move(device) : sl().get<DeviceRepository>()),
      clock_(std::move(clock)) {
    if (!bloc_)
        throw std::logic_error("UserSelectionScreen needs the sign-in state machine provided above it");
    setObjectName(QStringLiteral("UserSelectionScreen"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: logo at the start; terminal chip and sync action at the end.
    auto* header = new HeaderBar(this);
    header->setObjectName(QStringLiteral("header"));
    auto* row = new QHBoxLayout(header);
    // The logo's box holds its shadow (0.3 of its size on its left), so it needs less margin there.
    row->setContentsMargins(24 - static_cast<int>(0.3 * 38), 0, 24, 0);
    row->setSpacing(12);
    row->addWidget(new ui::AppLogo(38, header), 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (const auto terminal = device_->getLocalTerminal()) {
        chip_ = new TerminalChip(terminal->deviceName, terminal->branchId, header);
        row->addWidget(chip_, 0, Qt::AlignVCenter);
    }
    auto* action = new HeaderAction(header);
    syncAction_ = action;
    connect(action, &QAbstractButton::clicked, this, [this] { sync(); });
    row->addWidget(action, 0, Qt::AlignVCenter);
    header->setFixedHeight(72);
    column->addWidget(header);

    // Body: progress, empty state or the grid, with the pill floating above the bottom edge.
    auto* area = new BodyArea(this);
    bodyArea_ = area;
    pages_ = new QStackedLayout(area);
    pages_->setStackingMode(QStackedLayout::StackOne);

    loadingPage_ = new QWidget(area);
    auto* loadingLayout = new QVBoxLayout(loadingPage_);
    loadingLayout->addWidget(new ProgressRing(36, QColor::fromRgba(kProgressColor), 3.5, loadingPage_), 0,
                             Qt::AlignCenter);
    pages_->addWidget(loadingPage_);

    auto* empty = new EmptyState(area);
    emptyPage_ = empty;
    emptySync_ = empty->button;
    connect(emptySync_, &QAbstractButton::clicked, this, [this] { sync(); });
    pages_->addWidget(emptyPage_);

    auto* scroll = new QScrollArea(area);
    scroll->setObjectName(QStringLiteral("userScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 4px 2px 4px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,40); border-radius: 4px; min-height: "
        "40px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(255,255,255,70); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    gridPage_ = new UserGridPage(scroll);
    scroll->setWidget(gridPage_);
    gridPage_->setAutoFillBackground(false);  // it paints the page colour itself
    gridScroll_ = scroll;
    pages_->addWidget(gridScroll_);
    pages_->setCurrentWidget(loadingPage_);
    column->addWidget(area, 1);

    pill_ = new SyncingPill(area);
    pill_->hide();
    area->onResize = [this] { placePill(); };

    retranslate();
    subscription_ = bloc_->listen([this](const AuthState& state) { onState(state); });
    reloadUsers();
    // The sync starts once the screen is in place: its first states reach whoever built the screen.
    QTimer::singleShot(0, this, [this] { open(); });
}

UserSelectionScreen::~UserSelectionScreen() = default;

void UserSelectionScreen::open() {
    sync();
}

void UserSelectionScreen::sync() {
    bloc_->add(SyncUsers{});
}

QList<UserCard*> UserSelectionScreen::cards() const {
    return static_cast<UserGridPage*>(gridPage_)->cards;
}

bool UserSelectionScreen::isSyncingPillShown() const {
    return !pill_->isHidden();
}

void UserSelectionScreen::onState(const AuthState& state) {
    pill_->setVisible(state.kind == AuthState::Kind::Loading);
    if (pill_->isVisible()) {
        placePill();
        pill_->raise();
    }
    // A failure that answers no PIN attempt is a failed user sync; wrong PINs are the PIN dialog's.
    if (state.kind == AuthState::Kind::Failure && state.attempt == 0) {
        FloatingNotice::post(this, state.message,
                             {QColor::fromRgba(kNoticeColor), SignInIcon::Error, 16, 10});
    }
    reloadUsers();
}

void UserSelectionScreen::reloadUsers() {
    const std::uint64_t ticket = ++readsStarted_;
    QPointer<UserSelectionScreen> self(this);
    readUsers(users_, [self, ticket](std::optional<QList<User>> users) {
        // A read that was overtaken by a later one shows nothing.
        if (!self || !users || ticket < self->readShown_) return;
        self->readShown_ = ticket;
        self->showUsers(*users);
    });
}

void UserSelectionScreen::showUsers(const QList<User>& users) {
    if (users.isEmpty()) {
        body_ = Body::Empty;
        pages_->setCurrentWidget(emptyPage_);
    } else {
        body_ = Body::Grid;
        if (users != shownUsers_ || cards().isEmpty()) {
            static_cast<UserGridPage*>(gridPage_)->setUsers(
                users, [this](const User& user) { showPinDialog(user); });
        }
        pages_->setCurrentWidget(gridScroll_);
    }
    shownUsers_ = users;
    pill_->raise();
}

void UserSelectionScreen::showPinDialog(const User& user) {
    if (pinDialog_ && pinDialog_->isVisible()) return;
    pinDialog_ = new PinEntryDialog(user, this, clock_);
    pinDialog_->open();
}

void UserSelectionScreen::placePill() {
    pill_->move((bodyArea_->width() - pill_->width()) / 2,
                bodyArea_->height() - 24 - pill_->height() + SyncingPill::kShadow);
}

void UserSelectionScreen::retranslate() {
    syncAction_->setToolTip(kv::tr("sync_users"));
    syncAction_->setAccessibleName(kv::tr("sync_users"));
    static_cast<EmptyState*>(emptyPage_)->retranslate();
    static_cast<SyncingPill*>(pill_)->retranslate();
    placePill();
    update();
}

void UserSelectionScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgba(kPageColor));
}

void UserSelectionScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePill();
}

void UserSelectionScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

}  // namespace kv
