#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

#include "core/collections/list_outcome.h"
#include "core/i18n/app_translations.h"
#include "core/ui/dialog.h"
#include "core/ui/outcome_notice.h"

namespace kv::ui {

// What an editor hands back when it closes: what was entered, or nothing when it was cancelled.
template <class Result>
using EditorAnswer = std::function<void(std::optional<Result>)>;

// An editor's answer, given once: the first (what was entered, or nothing when cancelled) reaches
// the opener, later ones do nothing, and an editor that goes without answering answers nothing.
template <class Result>
class AnswerOnce {
public:
    explicit AnswerOnce(EditorAnswer<Result> answer) : answer_(std::move(answer)) {}
    ~AnswerOnce() { (*this)(std::nullopt); }
    AnswerOnce(const AnswerOnce&) = delete;
    AnswerOnce& operator=(const AnswerOnce&) = delete;

    void operator()(std::optional<Result> result) {
        if (EditorAnswer<Result> answer = std::exchange(answer_, {})) answer(std::move(result));
    }

private:
    EditorAnswer<Result> answer_;
};

// The steps of one edit made in the back office.
template <class Result>
struct EditRound {
    // Opens the editor over the screen; it answers once, through the function it is given.
    std::function<Dialog*(EditorAnswer<Result>)> open;
    // Writes what was entered (to the server, or to the offline queue).
    std::function<QCoro::Task<ListOutcome>(Result)> save;
    QString doneText;               // the notice when the server took it
    std::function<void()> saved{};  // after a save that did not fail: the list reads again, say
};

// Every back-office editor's round trip, written once: open the editor, wait for its answer, save
// what was entered, tell the outcome (done, kept offline or failed) and, unless it failed, run
// `saved`. Nothing is saved when the editor is cancelled, and nothing is told once `host` is gone.
template <class Result>
QCoro::Task<> editAndSave(QPointer<QWidget> host, EditRound<Result> round) {
    std::optional<Result> result;
    bool answered = false;
    QPointer<Dialog> dialog = round.open([&result, &answered](std::optional<Result> r) {
        result = std::move(r);
        answered = true;
    });
    while (!answered && dialog) co_await qCoro(dialog.data(), &Dialog::finished);
    if (!host || !result) co_return;
    // Named before the co_await: g++ 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<ListOutcome> saving = round.save(std::move(*result));
    const ListOutcome outcome = co_await std::move(saving);
    if (!host) co_return;
    postOutcome(host, outcome, round.doneText, kv::tr("saved_offline"));
    if (outcome.kind != ListOutcome::Kind::failed && round.saved) round.saved();
}

}  // namespace kv::ui
