/*
 * Draws a vertical rail of icon buttons and turns a tap into a page, a dialog or an event for the
 * sign-in, shift or sync machine. Sign-in and shift states lead to rebuild, which works out the
 * wanted buttons and replaces the old ones only when the set differs; sync and queue changes
 * update the sync button in place. Buttons report hovering to the rail, which decides what is
 * highlighted, and their clicks go through trigger. The three machines must be provided above the
 * parent before the rail is constructed.
 */
#include "features/selling/presentation/widgets/pos_sidebar.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <stdexcept>

#include "core/config/app_settings.h"
#include "core/config/money_format.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/offline/offline_queue_service.h"
#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/kv_logo.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/provider_scope.h"
#include "core/ui/spinner.h"
#include "core/ui/surface.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/dialogs/cash_transaction_dialog.h"
#include "features/selling/presentation/dialogs/close_register_dialog.h"
#include "features/selling/presentation/logic/shift_gate_decision.h"
#include "features/selling/presentation/widgets/branch_colors.h"
#include "features/selling/presentation/widgets/register_flows.h"
#include "features/selling/presentation/widgets/selling_user.h"
#include "features/selling/presentation/widgets/switch_user.h"
#include "features/sync/presentation/sync_bloc.h"

namespace kv {
namespace {

// The close-register and cash movement forms opened from the rail write this currency after amounts
// (the open-register form takes the user's currency, like the selling screen's own).
const QString kRailCurrency = MoneyFormat::asPrinted().currency();

// The switch has no default, so a compiler can warn when a tone is added without a colour; the
// final return covers values outside the enum.
QColor toneColor(RailTone tone) {
    switch (tone) {
        case RailTone::white:
            return Qt::white;
        case RailTone::dimmed:
            return ui::color(ui::roles::rail::dimmed);
        case RailTone::openGreen:
            return ui::color(ui::roles::rail::openGreen);
        case RailTone::switchRed:
            return ui::color(ui::roles::rail::switchRed);
    }
    return Qt::white;
}

QWidget* railDivider(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(14, 0, 14, 0);
    row->addWidget(pos_ui::hairline(holder, ui::whiteAt(0.16)));
    return holder;
}

}  // namespace

// --- SidebarButton --------------------------------------------------------------------------

SidebarButton::SidebarButton(const RailButton& spec, PosSidebar* rail)
    : QAbstractButton(rail),
      spec_(spec),
      rail_(rail),
      highlight_(new ui::Glide(this, 150)),
      spin_(new QVariantAnimation(this)) {
    // The object name is built from the untranslated key, so it stays the same in any language,
    // unlike the tooltip and accessible name.
    setObjectName(QStringLiteral("rail_") + QLatin1String(spec.labelKey));
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(kv::tr(spec.labelKey));
    setAccessibleName(kv::tr(spec.labelKey));
    // The phase runs from 0 to 1 in 1.4 seconds and, with a loop count of -1, repeats until
    // stopped. It is started in setLoading, so an idle button causes no repaints through it.
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(1400);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        spinPhase_ = v.toDouble();
        update();
    });
}

QColor SidebarButton::iconColor() const {
    return toneColor(spec_.tone);
}

void SidebarButton::setLoading(bool loading) {
    // Sync states can repeat the same loading value; returning here keeps a running spinner from
    // being started again.
    if (loading_ == loading) return;
    loading_ = loading;
    if (loading_) {
        spin_->start();
    } else {
        spin_->stop();
    }
    update();
}

// Without a share, a loading button shows the turning spinner; with one, it shows a ring filled to
// that share. The tooltip carries the percentage too.
void SidebarButton::setProgress(std::optional<double> share) {
    if (share_ == share) return;
    share_ = share;
    updateToolTip();
    update();
}

// The two counts are separate: a refused change must not be included in waiting, because
// paintWaiting adds them together.
void SidebarButton::setWaiting(int waiting, int refused) {
    if (waiting_ == waiting && refused_ == refused) return;
    waiting_ = waiting;
    refused_ = refused;
    updateToolTip();
    update();
}

void SidebarButton::updateToolTip() {
    const QString label = kv::tr(spec_.labelKey);
    // A share of 0.42 gives the label followed by "42%"; the last percent sign stays literal
    // because no digit follows it. Counts above zero each add a line below.
    QString tip = share_ ? QStringLiteral("%1 %2%").arg(label).arg(qRound(*share_ * 100)) : label;
    //% "%n change(s) waiting to be sent"
    if (waiting_ > 0) tip += QLatin1Char('\n') + kv::tr("sync_changes_waiting", waiting_);
    //% "%n change(s) refused by the back office"
    if (refused_ > 0) tip += QLatin1Char('\n') + kv::tr("sync_changes_refused", refused_);
    setToolTip(tip);
    // When the tip is just the label, the description is left empty, since the accessible name
    // already says it.
    setAccessibleDescription(tip == label ? QString() : tip);
}

void SidebarButton::setHighlighted(bool on) {
    highlight_->setTarget(on ? 1 : 0);
}

bool SidebarButton::isHighlighted() const {
    // Asks for the glide's target rather than its current value, so the answer follows
    // setHighlighted and not the fade that paintEvent draws.
    return highlight_->target() > 0;
}

bool SidebarButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The label shows above the button.
        const QString label = toolTip();
        const QFontMetrics metrics(ui::sizedFont(font(), 12));
        // Centres the text over the button: with a width of 48 and a text 60 wide, x is 24 - 30 -
        // 8 = -14, the 8 making room for padding on the left. Returning true afterwards keeps Qt
        // from showing its own tooltip as well.
        const QPoint above = mapToGlobal(QPoint(width() / 2 - metrics.horizontalAdvance(label) / 2 - 8, -34));
        ui::showPlainToolTip(above, label, this);
        return true;
    }
    if (event->type() == QEvent::LanguageChange) {
        updateToolTip();
        setAccessibleName(kv::tr(spec_.labelKey));
    }
    return QAbstractButton::event(event);
}

void SidebarButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The glide's value scales the alpha of the white ground, up to 30 of 255, so the highlight
    // fades in and out.
    const qreal h = highlight_->value();
    if (h > 0) {
        QColor ground(255, 255, 255, static_cast<int>(30 * h));
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    const QColor ink = iconColor();
    // Both loading branches return early, so neither the icon nor the count pill is painted while
    // a sync is running.
    if (loading_) {
        const QRectF ring(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20);
        if (!share_) {
            ui::Spinner::paintRing(p, ring, ink, 2, spinPhase_);
            return;
        }
        // The whole ring faint, the share done in full ink from the top, clockwise.
        QColor faint = ink;
        faint.setAlphaF(ink.alphaF() * 0.3);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(faint, 2));
        p.drawEllipse(ring);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree, and negative spans run clockwise. A share of
        // 0.25 gives a span of -1440, a quarter turn from the top.
        p.drawArc(ring, 90 * 16, -qRound(*share_ * 360 * 16));
        return;
    }
    const QRectF glyph(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
    ui::icon::paint(p, spec_.icon, glyph, ink, layoutDirection());
    paintWaiting(p);
}

// Paints the sum of waiting and refused changes as a small pill, or nothing at zero. A sum of 120
// is shown as "99+", and the minimum width of 16 equals the height, so a short number sits in a
// circle.
void SidebarButton::paintWaiting(QPainter& p) const {
    const int count = waiting_ + refused_;
    if (count <= 0) return;
    const QString text = count > 99 ? QStringLiteral("99+") : QString::number(count);
    const QFont font = ui::sizedFont(this->font(), 9, QFont::Bold);
    const qreal w = std::max<qreal>(16, QFontMetricsF(font).horizontalAdvance(text) + 8);
    // At the top corner on the end side.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF pill(rtl ? 2 : width() - w - 2, 2, w, 16);
    p.setPen(Qt::NoPen);
    // A single refused change is enough to turn the whole pill to the danger colour, however many
    // others are merely waiting.
    p.setBrush(ui::color(refused_ > 0 ? ui::roles::tones::danger.ink : ui::roles::queued));
    p.drawRoundedRect(pill, 8, 8);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(pill, Qt::AlignCenter, text);
}

// The button does not highlight itself; it gives its position to the rail, which updates the
// others as well. Qt delivers the leave of the old widget before the enter of the new one, so
// moving between neighbours ends on the new position.
void SidebarButton::enterEvent(QEnterEvent* event) {
    rail_->setHoveredIndex(spec_.position);
    QAbstractButton::enterEvent(event);
}

void SidebarButton::leaveEvent(QEvent* event) {
    rail_->setHoveredIndex(-1);
    QAbstractButton::leaveEvent(event);
}

// --- PosSidebar -----------------------------------------------------------------------------

PosSidebar::PosSidebar(RailPageOpeners pages, QWidget* parent, std::shared_ptr<AppSettings> settings)
    : QWidget(parent),
      pages_(std::move(pages)),
      settings_(settings ? std::move(settings) : sl().get<AppSettings>()),
      auth_(ui::lookup<AuthBloc>(parent)),
      shift_(ui::lookup<ShiftBloc>(parent)),
      sync_(ui::lookup<SyncBloc>(parent)) {
    // The rest of the class uses these pointers without testing them, so a missing machine stops
    // construction here.
    if (!auth_ || !shift_ || !sync_)
        throw std::logic_error("PosSidebar needs the sign-in, shift and sync machines provided above it");
    setObjectName(QStringLiteral("PosSidebar"));
    setFixedWidth(kWidth);
    ui::darkTooltips(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 14, 0, 12);
    column->setSpacing(0);
    column->addWidget(new KvLogo(38, Qt::white, this), 0, Qt::AlignHCenter);
    column->addSpacing(14);
    column->addWidget(railDivider(this));
    column->addSpacing(10);
    upper_ = new QVBoxLayout;
    upper_->setSpacing(6);
    column->addLayout(upper_);
    column->addStretch(1);
    column->addWidget(railDivider(this));
    column->addSpacing(10);
    lower_ = new QVBoxLayout;
    lower_->setSpacing(6);
    column->addLayout(lower_);

    authSubscription_ = auth_->listen([this](const AuthState&) { rebuild(); });
    shiftSubscription_ = shift_->listen([this](const ShiftState&) { rebuild(); });
    // Progress changes only the look of one button, so no rebuild is needed. The button can be
    // absent from the current set, hence the test.
    syncSubscription_ = sync_->listen([this](const SyncState& state) {
        if (auto* sync = button(RailAction::sync)) {
            sync->setLoading(state.kind == SyncState::Kind::Loading);
            sync->setProgress(state.pulledShare());
        }
    });
    if (const auto& queue = sync_->offlineQueue()) {
        queueSubscription_ = queue->changes().listen([this](std::size_t) { showWaiting(); });
    }
    // Besides creating the first buttons, this sets theme_, which paintEvent dereferences, so it
    // must run before the rail is first painted.
    rebuild();
}

PosSidebar::~PosSidebar() = default;

CloseRegisterDialog* PosSidebar::closeRegisterDialog() const {
    return closeDialog_;
}

// Returns null when the current set lacks the action. Look the button up again after a rebuild
// instead of keeping the pointer, because rebuild may delete it.
SidebarButton* PosSidebar::button(RailAction action) const {
    for (auto* b : buttons_) {
        if (b->spec().action == action) return b;
    }
    return nullptr;
}

void PosSidebar::setHoveredIndex(int index) {
    hoveredIndex_ = index;
    for (auto* b : buttons_) b->setHighlighted(b->spec().position == index);
}

// Brings the rail in line with the user, branch and shift. The order counts: the theme is updated
// before the early return, so a new branch recolours the rail even when the buttons stay the same.
void PosSidebar::rebuild() {
    const auto user = sellingUser(*auth_);
    // The signed-in user's branch wins over the one in the settings; if neither is set, the theme
    // is looked up with an empty name.
    const std::optional<QString> branch =
        user && user->branchName ? user->branchName : settings_->branchName();
    const BranchTheme* theme = &BranchTheme::fromBranchName(branch.value_or(QString()));
    // Themes are compared by address and the pointer is kept, so fromBranchName has to return
    // references to objects that outlive the rail.
    if (theme != theme_) {
        theme_ = theme;
        update();
    }

    const bool active = shift_->state().status == ShiftStatus::active;
    auto wanted =
        railButtons(user.has_value(), user && isPrivilegedRole(user->role), active, pages_.available());
    // Without this return, each sign-in or shift state would destroy and recreate the buttons,
    // even when nothing visible had changed.
    if (wanted == shown_) return;
    shown_ = wanted;
    // Old buttons are hidden at once but deleted later, so one whose click is still being handled
    // is not destroyed underneath its own signal.
    for (auto* b : buttons_) {
        b->hide();
        upper_->removeWidget(b);
        lower_->removeWidget(b);
        b->deleteLater();
    }
    buttons_.clear();
    for (const RailButton& spec : shown_) {
        auto* b = new SidebarButton(spec, this);
        // The action is captured by value, because spec refers to an element of shown_, which a
        // later rebuild replaces.
        connect(b, &QAbstractButton::clicked, this, [this, action = spec.action] { trigger(action); });
        (spec.lower ? lower_ : upper_)->addWidget(b, 0, Qt::AlignHCenter);
        buttons_.append(b);
    }
    // New buttons start idle and without counts or highlight, so the sync state, the queue counts
    // and the hovered index are applied again.
    if (auto* sync = button(RailAction::sync)) {
        sync->setLoading(sync_->state().kind == SyncState::Kind::Loading);
        sync->setProgress(sync_->state().pulledShare());
    }
    showWaiting();
    setHoveredIndex(hoveredIndex_);
}

void PosSidebar::showWaiting() {
    auto* sync = button(RailAction::sync);
    const auto& queue = sync_->offlineQueue();
    if (!sync || !queue) return;
    const auto refused = static_cast<int>(queue->parked().size());
    // The queue's length includes the parked changes, so they are subtracted here: a length of 5
    // with 2 parked gives 3 waiting and 2 refused, and the pill shows 5.
    sync->setWaiting(static_cast<int>(queue->length()) - refused, refused);
}

void PosSidebar::trigger(RailAction action) {
    // The notice takes the place of the action: a button that needs an open register runs nothing
    // below while its spec says so.
    if (auto* b = button(action); b && b->spec().needsRegisterNotice()) {
        showRegisterRequired();
        return;
    }
    switch (action) {
        case RailAction::orderHistory:
            if (pages_.orderHistory) pages_.orderHistory(this);
            break;
        case RailAction::reports:
            if (pages_.reports) pages_.reports(this);
            break;
        case RailAction::management:
            if (pages_.management) pages_.management(this);
            break;
        case RailAction::settings:
            if (pages_.settings) pages_.settings(this);
            break;
        case RailAction::sync:
            sync_->add(SyncEventStarted{});
            break;
        case RailAction::cashMovement:
            cashMovementFlow();
            break;
        case RailAction::openRegister:
            openRegisterFlow();
            break;
        case RailAction::closeRegister:
            closeRegisterFlow();
            break;
        case RailAction::lockScreen:
            // The lock dialog needs a user to show, so without one the tap has no effect.
            if (const auto user = sellingUser(*auth_)) {
                auto* lock = new LockScreenDialog(*user, this);
                lock->setSwitchUser([this] { switchUser(); });
                lock->open();
            }
            break;
        case RailAction::switchUser:
            switchUser();
            break;
    }
}

void PosSidebar::switchUser() {
    // The question may be answered after the sign-in machine is gone; the weak pointer neither
    // keeps it alive nor lets the callback reach a dead object.
    std::weak_ptr<AuthBloc> auth = auth_;
    switchUserAfterAsking(this, ui::lookup<CartBloc>(this), [auth] {
        if (auto machine = auth.lock()) machine->add(Logout{});
    });
}

void PosSidebar::openRegisterFlow() {
    if (const auto user = sellingUser(*auth_))
        openRegisterInDialog(this, *user, shift_, *settings_, [this] { switchUser(); });
}

void PosSidebar::closeRegisterFlow() {
    // A copy, so the dialog is built from the shift as it was at the tap, even if the machine's
    // state moves on. Without an active shift no dialog opens.
    const std::optional<Shift> shift = shift_->state().activeShift;
    if (!shift) return;
    // Requests a fresh summary, while the dialog opens right away with the one already held; the
    // listener below passes on later figures.
    shift_->add(LoadShiftSummary{});
    std::weak_ptr<ShiftBloc> bloc = shift_;
    auto* dialog = new CloseRegisterDialog(this, *shift, shift_->state().summary, kRailCurrency,
                                           [this, bloc](double actualAmount, std::optional<QString> notes) {
                                               if (auto machine = bloc.lock())
                                                   machine->add(CloseShift{actualAmount, std::move(notes)});
                                               // The cashier is signed out by the selling screen once the close has succeeded.
                                               if (closeDialog_) closeDialog_->accept();
                                           });
    // Set before listening and opening, because both the listener and the confirm callback reach
    // the dialog through this member.
    closeDialog_ = dialog;
    dialog->setServerSummary(shift_->state().serverSummary);
    closeDialogSubscription_ = shift_->listen([this](const ShiftState& state) {
        if (!closeDialog_ || closeDialog_->isFinished()) return;
        // The summary is passed on only when it differs from the one shown, whereas the server
        // summary is handed over with each state.
        if (state.summary != closeDialog_->summary()) closeDialog_->setSummary(state.summary);
        closeDialog_->setServerSummary(state.serverSummary);
    });
    // Ends the listening when the dialog finishes, so later shift states no longer go through this
    // callback.
    connect(dialog, &ui::Dialog::finished, this, [this] { closeDialogSubscription_.cancel(); });
    dialog->open();
}

void PosSidebar::cashMovementFlow() {
    // The callback holds just this weak pointer and not the rail, so confirming does nothing if
    // the shift machine is gone.
    std::weak_ptr<ShiftBloc> bloc = shift_;
    auto* dialog = new CashTransactionDialog(
        this, kRailCurrency, [bloc](QString type, double amount, std::optional<QString> description) {
            if (auto machine = bloc.lock())
                machine->add(AddCashTransaction{std::move(type), amount, std::move(description)});
        });
    dialog->open();
}

void PosSidebar::showRegisterRequired() {
    ui::NoticeQueue::post(this, {.text = kv::tr("register_required_message"),
                                 .ground = ui::color(ui::roles::rail::noticeAmber),
                                 .icon = "lock_outline",
                                 .duration = std::chrono::seconds(2)});
}

void PosSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient ground(0, 0, 0, height());
    const ui::roles::BranchColors colors = branchColors(theme_->kind);
    ground.setColorAt(0, ui::color(colors.primary));
    ground.setColorAt(1, ui::color(colors.dark));
    p.fillRect(rect(), ground);
}

void PosSidebar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The new set usually equals the old one after a language change, and rebuild would return
        // early; clearing shown_ forces new buttons with translated texts. The old ones are still
        // removed, since rebuild walks buttons_ for that.
        shown_.clear();
        rebuild();
    }
    QWidget::changeEvent(event);
}

}  // namespace kv
