#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "core/money/money.h"

namespace kv {

class AppSettings;

// How the terminal writes an amount on screen: the one money formatter (formatMoney) followed by the
// shop's currency ("12.50 DH", "12.50 EUR"): two decimals, '.' and no grouping in every language.
// The currency is read each time an amount is written, so a screen built before the settings were
// loaded or changed writes the current one at its next repaint. Cheap to copy.
class MoneyFormat {
public:
    // The shop's currency: the user's choice or the branch's (AppSettings::currency) once the
    // settings are registered, the settings' default until then.
    MoneyFormat();
    // Always `currency` (a preview, a test).
    static MoneyFormat fixed(QString currency);
    // The default currency whatever the settings hold: what printed documents carry after their
    // amounts, and the screens that write amounts as they print (the order history, the reports,
    // the selling screen's closed-shift summary, held tickets and side-rail register forms).
    static MoneyFormat asPrinted();
    // The currency of `settings` while they live, the default after.
    static MoneyFormat following(std::weak_ptr<const AppSettings> settings);

    QString currency() const;
    QString operator()(Money amount) const;
    // An amount held as a double, rounded to the cent as Money reads it (2.675 gives "2.68 DH").
    QString operator()(double amount) const;

private:
    explicit MoneyFormat(std::function<QString()> currency);

    std::function<QString()> currency_;
};

}  // namespace kv
