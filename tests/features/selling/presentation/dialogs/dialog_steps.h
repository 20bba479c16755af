#pragma once

// Steps the dialog tests share: typing into a field as a user does, and the notices a dialog shows.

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

inline QStringList noticesOf(QWidget* widget) {
    auto& queue = ui::NoticeQueue::of(widget);
    QStringList texts;
    if (queue.current()) texts << queue.current()->text;
    return texts + queue.waiting();
}

}  // namespace kv::test
