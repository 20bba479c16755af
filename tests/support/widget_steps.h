#pragma once

// Steps of widget tests (header-only: only widget tests include it): typing into a field as a user
// does, and the notices a window shows.

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "core/ui/notice_queue.h"

namespace kv::test {

inline void type(QLineEdit* field, const char* text) {
    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, text);
}

// The notices of `widget`'s window: the one shown, then those waiting.
inline QStringList noticesOf(QWidget* widget) {
    auto& queue = ui::NoticeQueue::of(widget);
    QStringList texts;
    if (queue.current()) texts << queue.current()->text;
    return texts + queue.waiting();
}

}  // namespace kv::test
