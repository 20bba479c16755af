/*
 * Decides what happens to a filled cart before the user is signed out. With nothing to lose it
 * signs out at once; otherwise a dialog offers cancel, discard or hold. Discard signs out
 * directly, while hold only starts the storing, so a timer on the host watches the cart and signs
 * out when the hold has ended and left it empty.
 */
#include "features/selling/presentation/widgets/switch_user.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <utility>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/dialog.h"
#include "core/ui/labels.h"
#include "core/ui/theme.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"

namespace kv {
namespace {

// The end of a hold is noticed at the next tick, so sign-out follows it by up to about 50 ms.
constexpr int kHoldPollMs = 50;

// Signs out once the hold under way has ended with the lines stored (the cart empty).
void signOutWhenHeld(QWidget* host, std::weak_ptr<CartBloc> cart, std::function<void()> signOut) {
    // The timer is a child of the host: if the host is destroyed first, polling ends and no
    // sign-out follows.
    auto* poll = new QTimer(host);
    poll->setInterval(kHoldPollMs);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, cart = std::move(cart), signOut = std::move(signOut)] {
                         const auto machine = cart.lock();
                         if (machine && machine->isHandling<HoldOrder>()) return;
                         poll->stop();
                         poll->deleteLater();
                         // Lines still in the cart mean the hold did not store them, so the user
                         // stays signed in. A cart that is closed or gone also ends the polling
                         // without a sign-out.
                         if (machine && !machine->isClosed() && machine->state().items.empty()) signOut();
                     });
    poll->start();
}

}  // namespace

ui::Dialog* switchUserAfterAsking(QWidget* host, const std::shared_ptr<CartBloc>& cart,
                                  std::function<void()> signOut) {
    if (!cart || cart->isClosed() || cart->state().items.empty()) {
        signOut();
        return nullptr;
    }
    ui::Dialog::Options options;
    options.title = kv::tr("switch_user");
    options.width = 460;
    auto* dialog = new ui::Dialog(host, options);
    dialog->setObjectName(QStringLiteral("switchUserDialog"));
    //% "The cart still has items. Hold them as a ticket to resume later, or discard them?"
    auto* text = new ui::PlainLabel(kv::tr("switch_user_cart_message"));
    text->setObjectName(QStringLiteral("switchUserMessage"));
    text->setWordWrap(true);
    dialog->bodyLayout()->addWidget(text);

    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    //% "Discard"
    auto* discard = new ui::Button(ui::Button::Variant::Outlined, kv::tr("discard"), "delete_outline");
    discard->setObjectName(QStringLiteral("discardButton"));
    discard->setColors({.ink = QColor::fromRgba(ui::tokens::tone::danger)});
    auto* hold = new ui::Button(ui::Button::Variant::Filled, kv::tr("hold"), "pause");
    hold->setObjectName(QStringLiteral("holdButton"));
    dialog->addAction(cancel);
    dialog->addAction(discard);
    dialog->addAction(hold);

    // The button handlers hold the cart and the host weakly, since either may go while the
    // question is open.
    std::weak_ptr<CartBloc> weak = cart;
    QPointer<QWidget> guardedHost = host;
    QObject::connect(cancel, &QAbstractButton::clicked, dialog, &ui::Dialog::reject);
    QObject::connect(discard, &QAbstractButton::clicked, dialog, [dialog, weak, signOut] {
        dialog->accept();
        // The clearing is queued before the sign-out, which goes ahead even if the cart no longer
        // exists.
        if (auto machine = weak.lock()) machine->add(ClearCart{});
        signOut();
    });
    QObject::connect(hold, &QAbstractButton::clicked, dialog, [dialog, weak, guardedHost, signOut] {
        dialog->accept();
        auto machine = weak.lock();
        // Unlike discard, hold needs both: the cart to store the lines and the host to own the
        // timer.
        if (!machine || !guardedHost) return;
        machine->add(HoldOrder{});
        signOutWhenHeld(guardedHost, weak, signOut);
    });
    dialog->open();
    return dialog;
}

}  // namespace kv
