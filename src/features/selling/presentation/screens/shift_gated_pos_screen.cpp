/*
 * Listens to the sign-in and shift machines and, on a change of either, has decideGate() choose
 * one view of a stacked layout. refresh() is the single path: it stores the decision, builds the
 * chosen view if there is none yet, and hands it to show(), which also discards the open-register
 * form once another view takes over. Buttons do not switch views themselves; they add events to
 * the machines, whose new states come back through refresh(). The other subscriptions only post
 * notices.
 */
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"

#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>
#include <variant>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/sync/sync_scheduler.h"
#include "core/ui/connectivity_banner.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "core/ui/status_views.h"
#include "core/ui/theme.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/logic/register_figures.h"
#include "features/selling/presentation/widgets/register_flows.h"
#include "features/selling/presentation/widgets/selling_user.h"
#include "features/selling/presentation/widgets/shift_closed_summary.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

QString signInText() {
    //% "Please log in to continue"
    return kv::tr("log_in_to_continue");
}

}  // namespace

ShiftGatedPosScreen::ShiftGatedPosScreen(SellingSlots slots, QWidget* parent)
    : QWidget(parent),
      slots_(std::move(slots)),
      auth_(ui::lookup<AuthBloc>(parent)),
      shift_(ui::lookup<ShiftBloc>(parent)),
      settings_(sl().get<AppSettings>()),
      scheduler_(sl().get<SyncScheduler>()) {
    // The code below uses both machines without checking them, so a missing provider stops the
    // construction here.
    if (!auth_ || !shift_)
        throw std::logic_error("ShiftGatedPosScreen needs the sign-in and shift machines provided above it");
    setObjectName(QStringLiteral("ShiftGatedPosScreen"));

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("gateBody"));
    views_ = new QStackedLayout(body_);
    spinner_ = new ui::LoadingState({}, body_);
    spinner_->setObjectName(QStringLiteral("gateSpinner"));
    views_->addWidget(spinner_);
    signIn_ = pos_ui::textLabel(signInText(), 18, QFont::Medium, QColor(n::n600), body_);
    signIn_->setObjectName(QStringLiteral("signInRequest"));
    signIn_->setAlignment(Qt::AlignCenter);
    views_->addWidget(signIn_);

    // The banner's callback holds the scheduler weakly: a reconnect after the scheduler has gone
    // does nothing.
    std::weak_ptr<SyncScheduler> scheduler = scheduler_;
    auto* banner = new ConnectivityBanner(
        body_,
        [scheduler] {
            if (auto s = scheduler.lock()) {
                auto run = s->triggerSync();  // nobody waits for it; it ends on its own
                (void)run;
            }
        },
        systemClock(), this);
    // The body is not added here: it was handed to the banner, which is the column's only widget.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(banner);

    // Both listeners ignore the state they are given. refresh() reads the two machines itself, so
    // the decision comes from their current states whichever of them changed.
    shiftSubscription_ = shift_->listen([this](const ShiftState&) { refresh(); });
    authSubscription_ = auth_->listen([this](const AuthState&) { refresh(); });
    failureSubscription_ = shift_->failures().listen([this](const QString& message) {
        ui::NoticeQueue::post(
            this,
            {.text = message, .ground = QColor::fromRgba(ui::tokens::tone::danger), .icon = "error_outline"});
    });
    // Any type other than "drop" is announced as a payout.
    movementSubscription_ = shift_->recordedMovements().listen([this](const AddCashTransaction& movement) {
        const QString amount = register_form::money(movement.amount, settings_->currency());
        const bool drop = movement.type == QLatin1String("drop");
        //% "Cash drop of %1 recorded"
        const QString dropText = kv::tr("cash_drop_recorded");
        //% "Payout of %1 recorded"
        const QString payoutText = kv::tr("cash_payout_recorded");
        ui::NoticeQueue::post(this, {.text = (drop ? dropText : payoutText).arg(amount),
                                     .ground = QColor::fromRgba(ui::tokens::tone::success),
                                     .icon = "check_circle",
                                     .duration = std::chrono::seconds(3)});
    });
    syncMessageSub_ = scheduler_->messageStream().listen([this](const SyncMessage& message) {
        if (const auto* failed = std::get_if<SyncFailed>(&message)) {
            //% "Sync: %1"
            const QString text = kv::tr("scheduled_sync_failed").arg(failed->message);
            ui::NoticeQueue::post(this, {.text = text,
                                         .ground = QColor::fromRgba(kScheduledSyncFailureColor),
                                         .icon = "sync_problem"});
        }
    });
    // Chooses a first view from the states as they stand, without waiting for the lookup below.
    refresh();
    // The shift is looked up once the screen is in place.
    QTimer::singleShot(0, this, [this] { checkShift(); });
}

void ShiftGatedPosScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The sign-in request is text this class puts on a lasting widget, so it is translated again
    // here; the notices take the language current when they are posted.
    if (event->type() == QEvent::LanguageChange) signIn_->setText(signInText());
}

ShiftGatedPosScreen::~ShiftGatedPosScreen() = default;

SellingRow* ShiftGatedPosScreen::sellingRow() const {
    return sellingRow_;
}
OpenRegisterScreen* ShiftGatedPosScreen::openRegisterScreen() const {
    return openRegister_;
}
ShiftClosedSummary* ShiftGatedPosScreen::closedSummary() const {
    return closed_;
}

QWidget* ShiftGatedPosScreen::currentView() const {
    return views_->currentWidget();
}

// Does nothing when nobody is signed in, and asks for branch 0 when none is set. The answer comes
// back as a shift state, through refresh().
void ShiftGatedPosScreen::checkShift() {
    if (const auto user = sellingUser(*auth_))
        shift_->add(CheckActiveShift{user->id, settings_->branchId().value_or(0)});
}

void ShiftGatedPosScreen::openRegister() {
    if (const auto user = sellingUser(*auth_))
        openRegisterInDialog(this, *user, shift_, *settings_, signOut());
}

// The callback holds the sign-in machine weakly and does not refer to the screen, so it may be
// called after either has gone.
std::function<void()> ShiftGatedPosScreen::signOut() const {
    std::weak_ptr<AuthBloc> auth = auth_;
    return [auth] {
        if (auto machine = auth.lock()) machine->add(Logout{});
    };
}

// `view` must already be in the stack. The new view is made current before the form is taken out,
// so that the stack does not pick a replacement for the form by itself.
void ShiftGatedPosScreen::show(QWidget* view) {
    views_->setCurrentWidget(view);
    // The open-register form starts afresh each time it is shown.
    if (openRegister_ && view != openRegister_) {
        views_->removeWidget(openRegister_);
        // Deleted later, since a click in the form may be what led here. Once the deletion has
        // run, the QPointer is null and refresh() builds a new form.
        openRegister_->deleteLater();
    }
}

void ShiftGatedPosScreen::refresh() {
    const auto user = sellingUser(*auth_);
    const ShiftState& state = shift_->state();
    // The role is read only when there is a user; nobody signed in counts as not privileged.
    decision_ = decideGate(state.status, user.has_value(), user && isPrivilegedRole(user->role));
    switch (decision_.view) {
        case GateView::spinner:
            show(spinner_);
            break;
        case GateView::signInRequest:
            show(signIn_);
            break;
        case GateView::closedSummary:
            if (!closed_) {
                closed_ = new ShiftClosedSummary(
                    state.summary, [this] { checkShift(); }, body_);
                views_->addWidget(closed_);
            } else {
                closed_->setSummary(state.summary);
            }
            show(closed_);
            if (decision_.signsOutAfter) scheduleSignOut();
            break;
        case GateView::openRegisterForm:
            if (!openRegister_) {
                std::weak_ptr<ShiftBloc> bloc = shift_;
                // This view needs a signed-in user, as `user` is read unchecked. The event is
                // prepared once with an amount of 0, and each submission sends a copy: entering
                // 150 sends 150 while `base` keeps its 0.
                const OpenShift base = openShiftEvent(*user, *settings_, 0);
                openRegister_ = new OpenRegisterScreen(
                    user->name, registerBranchName(*user, *settings_), settings_->currency(),
                    [bloc, base](double amount) {
                        OpenShift event = base;
                        event.openingAmount = amount;
                        if (auto machine = bloc.lock()) machine->add(event);
                    },
                    body_, signOut());
                views_->addWidget(openRegister_);
            }
            show(openRegister_);
            break;
        case GateView::lockedRegister:
        case GateView::selling:
            // The locked register and the selling layout share one row, which is kept when another
            // view shows. Going from one to the other only passes it the new decision and error
            // text.
            if (!sellingRow_) {
                sellingRow_ = new SellingRow(
                    slots_, [this] { openRegister(); }, [this] { checkShift(); }, body_);
                views_->addWidget(sellingRow_);
            }
            sellingRow_->showView(decision_, state.errorMessage);
            show(sellingRow_);
            break;
    }
}

// refresh() can ask for this several times before the event loop turns; the flag lets one sign-out
// wait at a time.
void ShiftGatedPosScreen::scheduleSignOut() {
    if (signOutScheduled_) return;
    signOutScheduled_ = true;
    // After the summary has been drawn, and only if this screen is still there and still says so.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the checks, so that a later closed shift can schedule again even when
        // this turn signs nobody out.
        signOutScheduled_ = false;
        if (!decision_.signsOutAfter) return;
        // Skipped when the user has already left in the meantime, so no second Logout is sent.
        if (sellingUser(*auth_)) auth_->add(Logout{});
    });
}

}  // namespace kv
