#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "core/money/money.h"
#include "features/sales/presentation/bloc/invoice_bloc.h"
#include "features/sales/presentation/bloc/quote_bloc.h"

namespace kv::sales_tabs {

// The notice of one write sent to a machine, posted in `host`'s window once the machine's state
// says how it went, never before: green with `doneText` when the server took it, orange when it
// waits in the offline queue, red with the machine's message when it failed. States of other work
// (a load under way) are let pass. The watch ends with the first outcome, or with `host`. After a
// conversion the server took, `converted` runs, once.
void noticeQuoteDelete(QWidget* host, QuoteBloc& bloc);
void noticeQuoteConversion(QWidget* host, QuoteBloc& bloc, std::function<void()> converted = {});
void noticePayment(QWidget* host, InvoiceBloc& bloc, const QString& doneText);

// An amount as the shop's settings write prices.
QString priceText(double amount);
QString priceText(Money amount);

}  // namespace kv::sales_tabs
