#pragma once

// Steps of widget tests (header-only: only widget tests include it): typing into a field as a user
// does, once its form takes keys, and the notices a window shows.

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/ui/key_guard.h"
#include "core/ui/notice_queue.h"
#include "test_env.h"

namespace kv::test {

// Waits until the form holding `widget` takes every key, its Enter too (see ui::KeyGuard), as a user
// reads a form before typing into it; at once where no guard keeps the form. False when it never does.
inline bool waitTakesKeys(QWidget* widget) {
    ui::KeyGuard* guard = nullptr;
    for (QWidget* w = widget; w && !guard; w = w->parentWidget()) guard = ui::KeyGuard::of(w);
    return !guard || spinUntil([guard] { return guard->isSettled(); });
}

inline void type(QLineEdit* field, const char* text) {
    EXPECT_TRUE(waitTakesKeys(field)) << "the form never takes keys";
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
