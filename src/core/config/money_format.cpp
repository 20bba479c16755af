/*
 * Pairs the money formatter with a stored function that yields the currency. The constructors and
 * factories differ only in the function they store, and both call operators run it through
 * currency() for each amount.
 */
#include "core/config/money_format.h"

#include <utility>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"

namespace kv {

MoneyFormat::MoneyFormat()
    : MoneyFormat([] {
          // The registration test sits inside the lambda, so it is repeated for each amount rather
          // than settled at construction.
          if (sl().isRegistered<AppSettings>()) return sl().get<AppSettings>()->currency();
          return QString::fromLatin1(AppSettings::kDefaultCurrency);
      }) {}

MoneyFormat::MoneyFormat(std::function<QString()> currency) : currency_(std::move(currency)) {}

MoneyFormat MoneyFormat::fixed(QString currency) {
    return MoneyFormat([currency = std::move(currency)] { return currency; });
}

MoneyFormat MoneyFormat::asPrinted() {
    return fixed(QString::fromLatin1(AppSettings::kDefaultCurrency));
}

MoneyFormat MoneyFormat::following(std::weak_ptr<const AppSettings> settings) {
    return MoneyFormat([settings = std::move(settings)] {
        // The lock keeps the settings alive for this one call; the weak pointer alone lets them be
        // destroyed.
        const auto s = settings.lock();
        return s ? s->currency() : QString::fromLatin1(AppSettings::kDefaultCurrency);
    });
}

QString MoneyFormat::currency() const {
    return currency_();
}

QString MoneyFormat::operator()(Money amount) const {
    return formatMoney(amount, currency());
}

QString MoneyFormat::operator()(double amount) const {
    return formatMoney(amount, currency());
}

}  // namespace kv
