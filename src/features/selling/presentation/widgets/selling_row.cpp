/*
 * Lays out the selling screen and switches it between a locked and an open register. The
 * constructor builds the rail, an empty panel and the shadow; showView then creates the locked
 * page, or the catalogue and cart, when first needed and afterwards shows or hides what exists.
 * Scanner codes and submitted searches meet in submitBarcode, which hands them to the barcode
 * entry, while changes in the search field go to the catalogue machine. The end of a sync arrives
 * through a subscription and becomes a notice.
 */
#include "features/selling/presentation/widgets/selling_row.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/ui/icon.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/catalog/presentation/widgets/barcode_listener.h"
#include "features/device/hardware/hardware_service.h"
#include "features/selling/presentation/widgets/branch_colors.h"
#include "features/selling/presentation/widgets/locked_pos_area.h"
#include "features/selling/presentation/widgets/pos_top_bar.h"
#include "features/sync/presentation/sync_bloc.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

// Stands where a part of the selling screen will go: a faint outline and icon, nothing to read.
class SlotPlaceholder : public QWidget {
public:
    // The icon name is held as a view, not copied, so its text must outlive the widget; the
    // callers here pass string literals.
    SlotPlaceholder(std::string_view icon, QColor ground, QWidget* parent)
        : QWidget(parent), icon_(icon), ground_(std::move(ground)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), ground_);
        // Half-pixel edges let the 1 px pen fill whole pixels: a stroke centred on 12.5 covers 12
        // to 13, which leaves a 12 px margin on each side.
        const QRectF box = QRectF(rect()).adjusted(12.5, 12.5, -12.5, -12.5);
        QPen pen(QColor(n::n300), 1, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 16, 16);
        const QRectF glyph(width() / 2.0 - 24, height() / 2.0 - 24, 48, 48);
        ui::icon::paint(p, icon_, glyph, QColor(n::n300), layoutDirection());
    }

private:
    std::string_view icon_;
    QColor ground_;
};

// The rail's soft shadow, cast over the panel beside it in the theme's primary colour at alpha 80.
class RailShadow : public QWidget {
public:
    explicit RailShadow(PosSidebar* rail, QWidget* parent) : QWidget(parent), rail_(rail) {
        // The strip lies over the first 10 px beside the rail, so clicks there have to pass
        // through to the widgets beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedWidth(10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor from = ui::color(branchColors(rail_->theme().kind).primary);
        from.setAlpha(80);
        QColor to = from;
        to.setAlpha(0);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The gradient fades away from the rail: left to right it goes from alpha 80 through about
        // 40 at 5 px to 0 at 10 px, and a right-to-left layout mirrors it.
        QLinearGradient fade(rtl ? width() : 0, 0, rtl ? 0 : width(), 0);
        fade.setColorAt(0, from);
        fade.setColorAt(1, to);
        p.fillRect(rect(), fade);
    }

private:
    PosSidebar* rail_;
};

}  // namespace

SellingRow::SellingRow(SellingSlots slots, std::function<void()> openRegister, std::function<void()> retry,
                       QWidget* parent)
    : QWidget(parent),
      slots_(std::move(slots)),
      openRegister_(std::move(openRegister)),
      retry_(std::move(retry)),
      sync_(ui::lookup<SyncBloc>(parent)) {
    // The code below uses sync_ without a null check, so a missing machine stops construction
    // here.
    if (!sync_) throw std::logic_error("SellingRow needs the sync machine provided above it");
    setObjectName(QStringLiteral("SellingRow"));
    // The keyboard-wedge (scanner) listener wraps this row; its codes reach the cart only while the
    // register is open and the selling layout is on screen.
    entry_ = std::make_unique<BarcodeEntry>(
        this,
        [] {
            if (!sl().isRegistered<HardwareService>()) return std::vector<ScaleProfile>{};
            return sl().get<HardwareService>()->getScaleProfiles();
        },
        [this] { return !locked_ && isVisible(); });
    scanner_ = new BarcodeListener(this, slots_.clock ? slots_.clock : systemClock(),
                                   [this](const QString& code) { submitBarcode(code); });
    syncSubscription_ = sync_->listen([this](const SyncState& state) {
        if (state.kind == SyncState::Kind::Failure) {
            //% "Sync Failed: %1"
            const QString text = kv::tr("sync_failed_notice").arg(state.message);
            ui::NoticeQueue::post(this, {.text = text});
        }
        if (state.kind == SyncState::Kind::Success) {
            //% "Catalog Synced Successfully"
            const QString text = kv::tr("catalog_synced_notice");
            ui::NoticeQueue::post(this, {.text = text, .duration = std::chrono::seconds(4)});
        }
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new PosSidebar(slots_.pages, this);
    row->addWidget(sidebar_);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("mainPanel"));
    panelPages_ = new QStackedLayout(panel_);
    // Stretch 7 against the cart's 3, while the rail has no stretch: if 1000 px remain beside the
    // rail, about 700 go to the panel once the cart shows, size limits permitting.
    row->addWidget(panel_, 7);
    shadow_ = new RailShadow(sidebar_, this);
    shadow_->raise();
    // The shadow follows the rail, also when a change of language moves it to the other edge.
    sidebar_->installEventFilter(this);
}

// The rail can move or resize while the row keeps its size, which resizeEvent alone would miss.
// The events are only observed and still reach the rail.
bool SellingRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sidebar_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeShadow();
    return QWidget::eventFilter(watched, event);
}

SellingRow::~SellingRow() {
    // The scanner gives this row the keyboard; the window must not keep pointing at it (or at a
    // widget inside it) as its focus once it is gone.
    if (QWidget* focus = window()->focusWidget(); focus && (focus == this || isAncestorOf(focus)))
        focus->clearFocus();
}

void SellingRow::submitBarcode(const QString& text) {
    // The entry is asked first, so a code is submitted even before the first selling view has
    // created the top bar.
    if (entry_->submit(text) && topBar_) topBar_->clearSearch();
}

void SellingRow::showView(const GateDecision& decision, const std::optional<QString>& errorMessage) {
    locked_ = decision.view != GateView::selling;
    if (locked_) {
        // Without showsError the message is dropped, and passing nullopt on to an existing locked
        // area also replaces the text of an earlier failure.
        const std::optional<QString> error = decision.showsError ? errorMessage : std::nullopt;
        if (!lockedArea_) {
            lockedArea_ = new LockedPosArea(openRegister_, retry_, error, panel_);
            panelPages_->addWidget(lockedArea_);
        } else {
            lockedArea_->setErrorText(error);
        }
        panelPages_->setCurrentWidget(lockedArea_);
        // Hidden rather than deleted, so the same cart panel comes back when the register opens
        // again.
        if (cart_) cart_->hide();
    } else {
        ensureCatalog();
        ensureCart();
        panelPages_->setCurrentWidget(catalog_);
        cart_->show();
    }
    shadow_->raise();
    sidebar_->update();
    shadow_->update();
}

void SellingRow::ensureCatalog() {
    if (catalog_) return;
    catalog_ = new QWidget(panel_);
    catalog_->setObjectName(QStringLiteral("catalogArea"));
    ui::setGround(catalog_, QColor(n::n50));
    auto* column = new QVBoxLayout(catalog_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    topBar_ = new PosTopBar(catalog_);
    column->addWidget(topBar_);
    if (auto catalog = ui::lookup<CatalogBloc>(this)) {
        // The connection holds the machine weakly: it does not prolong the machine's life, and a
        // search typed after it has gone does nothing.
        std::weak_ptr<CatalogBloc> weak = catalog;
        connect(topBar_, &PosTopBar::searchChanged, this, [weak](const QString& text) {
            if (auto machine = weak.lock()) machine->add(CatalogSearch{text});
        });
    }
    connect(topBar_, &PosTopBar::searchSubmitted, this, [this](const QString& text) { submitBarcode(text); });
    if (slots_.categoryTabs) column->addWidget(slots_.categoryTabs(catalog_));
    column->addSpacing(8);
    auto* gridHolder = new QWidget(catalog_);
    auto* gridInset = new QVBoxLayout(gridHolder);
    gridInset->setContentsMargins(16, 0, 16, 16);
    gridInset->addWidget(slots_.productGrid ? slots_.productGrid(gridHolder)
                                            : new SlotPlaceholder("grid_view", QColor(n::n50), gridHolder));
    column->addWidget(gridHolder, 1);
    panelPages_->addWidget(catalog_);
}

void SellingRow::ensureCart() {
    if (cart_) return;
    cart_ = slots_.cartPanel ? slots_.cartPanel(this) : new SlotPlaceholder("shopping_cart", Qt::white, this);
    if (cart_->objectName().isEmpty()) cart_->setObjectName(QStringLiteral("cartPanel"));
    static_cast<QHBoxLayout*>(layout())->addWidget(cart_, 3);
    // A newly created child is stacked above its older siblings, so the shadow has to be brought
    // back on top.
    shadow_->raise();
}

void SellingRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeShadow();
}

void SellingRow::placeShadow() {
    const QRect rail = sidebar_->geometry();
    // QRect::right() is the last pixel inside the rectangle: a rail at 0 with width 80 has right()
    // 79, so the shadow starts at 80. Right to left, a rail whose left is 920 puts the 10 px strip
    // at 910.
    const int x = layoutDirection() == Qt::RightToLeft ? rail.left() - shadow_->width() : rail.right() + 1;
    shadow_->setGeometry(x, 0, shadow_->width(), height());
}

}  // namespace kv
