#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/collections/document_machine.h"
#include "core/collections/document_outcome.h"
#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/state/broadcast.h"
#include "features/sales/presentation/bloc/invoice_bloc.h"
#include "features/sales/presentation/bloc/quote_bloc.h"

namespace kv::sales_tabs {

// The notice of one write sent to a machine, posted in `host`'s window once the machine's state
// says how that write went, never before: green with `doneText` when the server took it, orange
// when it waits in the offline queue (with `queuedText` where given, else the machine's message),
// red with the machine's message when it failed. States of other work (a load under way) are let
// pass. The watch ends with the first outcome, or with `host`. After a conversion the server took,
// `converted` runs, once; after a payment's notice, `ended` runs with its outcome.
void noticeQuoteDelete(QWidget* host, QuoteBloc& bloc);
void noticeQuoteConversion(QWidget* host, QuoteBloc& bloc, std::function<void()> converted = {});
void noticePayment(QWidget* host, InvoiceBloc& bloc, const QString& doneText, const QString& queuedText = {},
                   std::function<void(const InvoiceState& outcome)> ended = {});

// Draws the states of a sales tab's machine in its document list: a list goes to be counted and
// narrowed (its rows then draw the tab again, marked as one that may be out of date where the
// machine says so), loading and a load's failure (with a retry that loads the list again) are
// shown; once a list was shown, a write's outcome is its notice's business: the list it leaves comes
// after it, and a write that failed leaves the list shown before it (the one its loading hid) on
// screen, as it was marked; any other state shows `hint` (a key of the translation table).
template <class List, class Machine>
Subscription followDocuments(List& list, const std::shared_ptr<Machine>& machine, const char* hint) {
    const std::weak_ptr<Machine> weak = machine;
    const auto follow = [&list, weak, hint](const typename Machine::State& state) {
        if (isWriteOutcome(state) && list.isLoaded()) {
            if (state.kind == DocumentKind::failed)
                list.showRecords(list.records(), true, list.mayBeOutOfDate());
            return;
        }
        if (state.kind == DocumentKind::loaded) {
            list.showRecords(state.records.shared(), state.complete, state.mayBeOutOfDate);
        } else if (state.kind == DocumentKind::loading) {
            list.showLoading();
        } else if (state.kind == DocumentKind::failed && !isWriteOutcome(state)) {
            list.showMessage(state.message, [weak] {
                if (const auto machine = weak.lock()) machine->add(typename Machine::Reload{});
            });
        } else {
            list.showHint(kv::tr(hint));
        }
    };
    Subscription subscription = machine->listen(follow);
    follow(machine->state());
    return subscription;
}

// An amount as the shop's settings write prices.
QString priceText(double amount);
QString priceText(Money amount);

}  // namespace kv::sales_tabs
