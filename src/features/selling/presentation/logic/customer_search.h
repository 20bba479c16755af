#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/time/clock.h"
#include "features/records/customer.h"

namespace kv {

class PosRepository;

// The customer picker's search, without widgets: the list of the local customers that match what was
// typed, searched 500 ms after the last keystroke (the text as typed, at most 20 answers), and the
// customers created from the picker's form. A failed search keeps the list it had; a failed create
// changes nothing. `changed` runs after every change of the list or of the busy flag.
class CustomerSearch {
public:
    static constexpr std::chrono::milliseconds kDebounce{500};

    CustomerSearch(std::shared_ptr<PosRepository> repository, std::shared_ptr<Clock> clock,
                   std::function<void()> changed);

    // The first search, for the empty text.
    void start();
    // A keystroke: the search runs once typing pauses.
    void textChanged(const QString& text);
    // Stores a new customer (a blank name is a name; an empty one is refused with false) and searches
    // again with the current text. The new customer is not chosen.
    bool create(const QString& name, const QString& phone);
    // Drops any pending search (the picker closed).
    void stop();

    const std::vector<Customer>& customers() const { return customers_; }
    bool isLoading() const { return loading_; }
    const QString& text() const { return text_; }

    // A customer made at the till: no e-mail, address or city, nothing owed; the store gives the id.
    static Customer newCustomer(const QString& name, const QString& phone);

private:
    void search(const QString& text);

    std::shared_ptr<PosRepository> repository_;
    std::shared_ptr<Clock> clock_;
    std::function<void()> changed_;
    TimerHandle debounce_;
    QString text_;
    std::vector<Customer> customers_;
    bool loading_ = false;
};

}  // namespace kv
