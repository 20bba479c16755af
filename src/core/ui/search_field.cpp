#include "core/ui/search_field.h"

#include "core/time/clock.h"

namespace kv::ui {

SearchField::SearchField(QWidget* parent, std::chrono::milliseconds delay, std::shared_ptr<Clock> clock)
    : TextField(parent), delay_(delay), clock_(clock ? std::move(clock) : systemClock()) {
    setObjectName(QStringLiteral("searchField"));
    setLeadingIcon("search");
    setClearButtonEnabled(true);
    connect(this, &QLineEdit::textEdited, this, [this] { schedule(); });
    // The clear button and setText() change the text without an edit.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) tell();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { tell(); });
}

void SearchField::clearSearch() {
    clear();
    tell();
}

void SearchField::schedule() {
    pending_ = clock_->singleShot(delay_, [this] { tell(); });
}

void SearchField::tell() {
    pending_.cancel();
    const QString lowered = text().toLower();
    if (lowered == told_) return;
    told_ = lowered;
    Q_EMIT searchChanged(lowered);
}

}  // namespace kv::ui
