#include "features/sales/presentation/tabs/sales_notices.h"

#include <functional>
#include <optional>

#include "core/collections/list_machine.h"
#include "core/config/money_format.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/state/broadcast.h"
#include "core/ui/outcome_notice.h"

namespace kv::sales_tabs {
namespace {

// Waits, as a child of its host, for the first state that is an outcome; `whenDone` runs after the
// notice of a write the server took.
class OutcomeWatch : public QObject {
public:
    template <class Machine, class Judge>
    OutcomeWatch(QWidget* host, Machine& machine, Judge judge, QString doneText,
                 std::function<void()> whenDone = {})
        : QObject(host), host_(host), doneText_(std::move(doneText)), whenDone_(std::move(whenDone)) {
        subscription_ = machine.listen([this, judge](const auto& state) {
            if (done_) return;
            const std::optional<ListOutcome> outcome = judge(state);
            if (!outcome) return;
            done_ = true;
            ui::postOutcome(host_, *outcome, doneText_);
            subscription_.cancel();
            deleteLater();
            if (outcome->kind == ListOutcome::Kind::done && whenDone_) whenDone_();
        });
    }

private:
    QWidget* host_;
    QString doneText_;
    std::function<void()> whenDone_;
    bool done_ = false;
    Subscription subscription_;
};

// How the write `action` went, when `state` says it.
template <class R>
std::optional<ListOutcome> outcomeOf(const DocumentState<R>& state, DocumentAction action) {
    if (state.action != action) return std::nullopt;
    const auto outcome = [](ListOutcome::Kind kind, QString message = {}) {
        return ListOutcome{.action = ListAction::update, .kind = kind, .message = std::move(message)};
    };
    if (state.kind == DocumentKind::done) return outcome(ListOutcome::Kind::done);
    if (state.kind == DocumentKind::queued) return outcome(ListOutcome::Kind::queued);
    if (state.kind == DocumentKind::failed) return outcome(ListOutcome::Kind::failed, state.message);
    return std::nullopt;
}

template <class Machine>
void watch(QWidget* host, Machine& machine, DocumentAction action, QString doneText,
           std::function<void()> whenDone = {}) {
    new OutcomeWatch(
        host, machine, [action](const typename Machine::State& s) { return outcomeOf(s, action); },
        std::move(doneText), std::move(whenDone));
}

}  // namespace

void noticeQuoteDelete(QWidget* host, QuoteBloc& bloc) {
    watch(host, bloc, DocumentAction::remove, kv::tr("quote_deleted_snack"));
}

void noticeQuoteConversion(QWidget* host, QuoteBloc& bloc, std::function<void()> converted) {
    watch(host, bloc, DocumentAction::convert, kv::tr("quote_converted"), std::move(converted));
}

void noticePayment(QWidget* host, InvoiceBloc& bloc, const QString& doneText) {
    watch(host, bloc, DocumentAction::pay, doneText);
}

QString priceText(double amount) {
    return MoneyFormat{}(amount);
}

QString priceText(Money amount) {
    return MoneyFormat{}(amount);
}

}  // namespace kv::sales_tabs
