#include "core/ui/search_field.h"

#include <QAction>

#include "core/i18n/app_translations.h"
#include "core/time/clock.h"
#include "core/ui/icon.h"
#include "core/ui/theme.h"

namespace kv::ui {

SearchField::SearchField(QWidget* parent, std::chrono::milliseconds delay, std::shared_ptr<Clock> clock)
    : TextField(parent), delay_(delay), clock_(clock ? std::move(clock) : systemClock()) {
    setObjectName(QStringLiteral("searchField"));
    setLeadingIcon("search");
    // The clear button is drawn from the kit's icons, shown while there is text to clear (the
    // style's own reads a picture file the first time a field is made).
    auto* clearButton =
        addAction(icon::qicon("close", currentScheme().onSurfaceVariant), QLineEdit::TrailingPosition);
    clearButton->setObjectName(QStringLiteral("clearSearch"));
    clearButton->setToolTip(kv::tr("clear"));
    clearButton->setVisible(false);
    connect(clearButton, &QAction::triggered, this, [this] { clear(); });
    connect(this, &QLineEdit::textChanged, clearButton,
            [clearButton](const QString& text) { clearButton->setVisible(!text.isEmpty()); });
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
