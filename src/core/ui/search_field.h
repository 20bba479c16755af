#pragma once

#include <chrono>
#include <memory>

#include "core/time/clock.h"
#include "core/ui/text_field.h"

namespace kv::ui {

// The search field of a list: a search icon, a clear button, and the search text told once typing
// pauses (`delay` after the last key, 250 ms by default) rather than at every key. Enter and clear
// tell it at once. The text is told lower-cased, blanks kept, as typed.
class SearchField : public TextField {
    Q_OBJECT
public:
    explicit SearchField(QWidget* parent = nullptr,
                         std::chrono::milliseconds delay = std::chrono::milliseconds(250),
                         std::shared_ptr<Clock> clock = {});

    // The search text last told.
    QString searchText() const { return told_; }
    // Empties the field and tells the empty search at once.
    void clearSearch();

Q_SIGNALS:
    void searchChanged(const QString& loweredText);

private:
    void schedule();
    void tell();

    std::chrono::milliseconds delay_;
    std::shared_ptr<Clock> clock_;
    TimerHandle pending_;
    QString told_;
};

}  // namespace kv::ui
