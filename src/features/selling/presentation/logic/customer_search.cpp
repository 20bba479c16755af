/*
 * Searches the customers as text is typed and stores new ones. textChanged() only records the text
 * and sets a timer, while start(), the timer and create() run search() directly. A search reports
 * through changed_ twice, once busy and once finished, and standard exceptions from the repository
 * are logged and go no further.
 */
#include "features/selling/presentation/logic/customer_search.h"

#include <QLoggingCategory>

#include <exception>
#include <utility>

#include "features/catalog/domain/pos_repository.h"

Q_LOGGING_CATEGORY(lcCustomerSearch, "kortiva.pos.customers")

namespace kv {

CustomerSearch::CustomerSearch(std::shared_ptr<PosRepository> repository, std::shared_ptr<Clock> clock,
                               std::function<void()> changed)
    : repository_(std::move(repository)), clock_(std::move(clock)), changed_(std::move(changed)) {}

Customer CustomerSearch::newCustomer(const QString& name, const QString& phone) {
    return Customer{.id = 0, .name = name, .phone = phone, .balance = 0};
}

void CustomerSearch::start() {
    search(text_);
}

void CustomerSearch::textChanged(const QString& text) {
    text_ = text;
    // The callback reads text_ when it fires, so it searches the latest text. It captures this,
    // which must still exist then.
    debounce_ = clock_->singleShot(kDebounce, [this] { search(text_); });
}

void CustomerSearch::stop() {
    debounce_.cancel();
    // A search after this still runs but notifies nobody, hence the null checks in search().
    changed_ = nullptr;
}

void CustomerSearch::search(const QString& text) {
    loading_ = true;
    if (changed_) changed_();
    try {
        // A throw comes before the assignment, so the previous list survives.
        customers_ = repository_->searchCustomers(text);
    } catch (const std::exception& e) {
        qCWarning(lcCustomerSearch) << "customer search failed:" << e.what();
    }
    loading_ = false;
    if (changed_) changed_();
}

bool CustomerSearch::create(const QString& name, const QString& phone) {
    if (name.isEmpty()) return false;
    try {
        repository_->createCustomer(newCustomer(name, phone));
    } catch (const std::exception& e) {
        qCWarning(lcCustomerSearch) << "customer not stored:" << e.what();
        // False is kept for the empty name; a failed store is logged and skips the new search.
        return true;
    }
    search(text_);
    return true;
}

}  // namespace kv
