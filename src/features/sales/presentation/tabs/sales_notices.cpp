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

ListOutcome outcome(ListOutcome::Kind kind, QString message = {}) {
    return {.action = ListAction::update, .kind = kind, .message = std::move(message)};
}

}  // namespace

void noticeQuoteDelete(QWidget* host, QuoteBloc& bloc) {
    new OutcomeWatch(
        host, bloc,
        [](const QuoteState& s) -> std::optional<ListOutcome> {
            using K = QuoteState::Kind;
            if (s.kind == K::Deleted)
                return outcome(s.message.isEmpty() ? ListOutcome::Kind::done : ListOutcome::Kind::queued);
            if (s.kind == K::Error) return outcome(ListOutcome::Kind::failed, s.message);
            return std::nullopt;
        },
        kv::tr("quote_deleted_snack"));
}

void noticeQuoteConversion(QWidget* host, QuoteBloc& bloc, std::function<void()> converted) {
    new OutcomeWatch(
        host, bloc,
        [](const QuoteState& s) -> std::optional<ListOutcome> {
            using K = QuoteState::Kind;
            if (s.kind == K::Converted) return outcome(ListOutcome::Kind::done);
            if (s.kind == K::Queued) return outcome(ListOutcome::Kind::queued);
            if (s.kind == K::Error) return outcome(ListOutcome::Kind::failed, s.message);
            return std::nullopt;
        },
        kv::tr("quote_converted"), std::move(converted));
}

void noticePayment(QWidget* host, InvoiceBloc& bloc, const QString& doneText) {
    new OutcomeWatch(
        host, bloc,
        [](const InvoiceState& s) -> std::optional<ListOutcome> {
            using K = InvoiceState::Kind;
            if (s.kind == K::PaymentRecorded) return outcome(ListOutcome::Kind::done);
            if (s.kind == K::Queued) return outcome(ListOutcome::Kind::queued);
            if (s.kind == K::Error) return outcome(ListOutcome::Kind::failed, s.message);
            return std::nullopt;
        },
        doneText);
}

QString priceText(double amount) {
    return MoneyFormat{}(amount);
}

QString priceText(Money amount) {
    return MoneyFormat{}(amount);
}

}  // namespace kv::sales_tabs
