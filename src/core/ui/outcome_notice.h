#pragma once

#include <QString>

#include "core/collections/list_outcome.h"
#include "core/ui/color_roles.h"
#include "core/ui/notice_queue.h"

namespace kv::ui {

// The notice of a change's outcome, in the back office's colours: green with `doneText` when the
// server took it, orange with `queuedText` (empty: "Saved offline — will sync when connected") when
// it was kept offline to be sent later, red with the error's message when it failed. A queued
// change never shows the green "done" text.
Notice outcomeNotice(const ListOutcome& outcome, const QString& doneText, const QString& queuedText = {});

// The notice of a create sent again with what an earlier save the back office may have kept sent,
// while its form had changed since: made, `madeAsText` with `name` (bounded) in its "%1", amber;
// kept offline, that the record waits to be sent as `name`, orange. Both say the change was not
// saved. A failure reads as outcomeNotice's.
Notice firstValuesNotice(const ListOutcome& outcome, const QString& madeAsText, const QString& name);

// A notice of `text` in the window of `widget`, in its tone: green done (check), orange queued
// offline (cloud off), amber warning (warning sign), red refused (error outline), dark plain (info).
// Only a done change carries the check.
void postToneNotice(QWidget* widget, const QString& text, roles::NoticeTone tone);

// Posts it in the window of `widget`.
void postOutcome(QWidget* widget, const ListOutcome& outcome, const QString& doneText,
                 const QString& queuedText = {});

}  // namespace kv::ui
