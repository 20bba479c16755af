/*
 * Tells the user how a quote or invoice write ended, and turns amounts into price text. Each
 * notice function hands its action, texts and callback to `watch`, which waits through
 * `awaitOutcome`, has `outcomeOf` turn the machine's state into a ListOutcome, and posts it before
 * any callback runs.
 */
#include "features/sales/presentation/tabs/sales_notices.h"

#include <functional>
#include <optional>

#include "core/collections/document_outcome.h"
#include "core/collections/list_outcome.h"
#include "core/config/money_format.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/state/broadcast.h"
#include "core/ui/outcome_notice.h"

namespace kv::sales_tabs {
namespace {

// The outcome a done, queued or failed `state` tells.
template <class R>
ListOutcome outcomeOf(const DocumentState<R>& state) {
    // The action is `update` for every write, deletes and payments included; what tells them apart
    // is the text given to `postOutcome`.
    const auto outcome = [](ListOutcome::Kind kind, QString message = {}) {
        return ListOutcome{.action = ListAction::update, .kind = kind, .message = std::move(message)};
    };
    if (state.kind == DocumentKind::done) return outcome(ListOutcome::Kind::done);
    if (state.kind == DocumentKind::queued) return outcome(ListOutcome::Kind::queued);
    // Whatever is neither done nor queued ends here, so a state of unfinished work must not be
    // passed in: it would be told as a failure.
    return outcome(ListOutcome::Kind::failed, state.message);
}

// Posts the notice of the first outcome of `action` in `host`'s window; `whenDone` runs after the
// notice of a write the server took, `ended` after any notice, with the outcome.
template <class Machine>
void watch(QWidget* host, Machine& machine, DocumentAction action, QString doneText, QString queuedText = {},
           std::function<void()> whenDone = {},
           std::function<void(const typename Machine::State&)> ended = {}) {
    // The texts and callbacks are moved into the handler because the outcome can come after this
    // call has returned. `host` is held as a bare pointer, which relies on the watch ending with
    // it.
    awaitOutcome(
        host, machine, action,
        [host, doneText = std::move(doneText), queuedText = std::move(queuedText),
         whenDone = std::move(whenDone), ended = std::move(ended)](const typename Machine::State& state) {
            const ListOutcome outcome = outcomeOf(state);
            ui::postOutcome(host, outcome, doneText, queuedText);
            // A queued write does not run `whenDone`, as the server has not taken it yet. Both
            // callbacks may be empty, and calling an empty std::function throws, hence the tests.
            if (outcome.kind == ListOutcome::Kind::done && whenDone) whenDone();
            if (ended) ended(state);
        });
}

}  // namespace

void noticeQuoteDelete(QWidget* host, QuoteBloc& bloc) {
    watch(host, bloc, DocumentAction::remove, kv::tr("quote_deleted_snack"));
}

void noticeQuoteConversion(QWidget* host, QuoteBloc& bloc, std::function<void()> converted) {
    // The `{}` fills the place of `queuedText`, so that `converted` lands in `whenDone` and not in
    // `ended`.
    watch(host, bloc, DocumentAction::convert, kv::tr("quote_converted"), {}, std::move(converted));
}

void noticePayment(QWidget* host, InvoiceBloc& bloc, const QString& doneText, const QString& queuedText,
                   std::function<void(const InvoiceState& outcome)> ended) {
    // The callback goes in as `ended`, so it also runs for a queued or failed payment and has to
    // look at the state's kind.
    watch(host, bloc, DocumentAction::pay, doneText, queuedText, {}, std::move(ended));
}

QString priceText(double amount) {
    return MoneyFormat{}(amount);
}

QString priceText(Money amount) {
    return MoneyFormat{}(amount);
}

}  // namespace kv::sales_tabs
