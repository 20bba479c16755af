#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/collections/form_pin.h"
#include "core/collections/list_outcome.h"
#include "core/i18n/app_translations.h"
#include "core/ui/dialog.h"
#include "core/ui/editor_dialog.h"
#include "core/ui/outcome_notice.h"

namespace kv::ui {

// What an editor hands back: what was entered, on each valid Save, or nothing when it was closed
// any other way (cancelled).
template <class Result>
using EditorAnswer = std::function<void(std::optional<Result>)>;

// An editor's answers: each valid Save's result reaches the opener, which saves it and closes the
// editor once it is kept (a save that failed leaves it open, to be saved again). Closed any other
// way, the editor ends its answers: with nothing when it never answered (cancelled), silently after
// a result; an editor that goes without answering answers nothing.
template <class Result>
class EditorAnswers {
public:
    explicit EditorAnswers(EditorAnswer<Result> answer) : answer_(std::move(answer)) {}
    ~EditorAnswers() { (*this)(std::nullopt); }
    EditorAnswers(const EditorAnswers&) = delete;
    EditorAnswers& operator=(const EditorAnswers&) = delete;

    void operator()(std::optional<Result> result) {
        if (!answer_) return;
        if (!result) {
            EditorAnswer<Result> answer = std::exchange(answer_, {});
            if (!answered_) answer(std::nullopt);
            return;
        }
        answered_ = true;
        // A copy: the opener may close the editor, and so end the answers, while it runs.
        const EditorAnswer<Result> answer = answer_;
        answer(std::move(result));
    }

private:
    EditorAnswer<Result> answer_;
    bool answered_ = false;
};

// The steps of one edit made in the back office.
template <class Result>
struct EditRound {
    // Opens the editor over the screen; it answers through the function it is given.
    std::function<Dialog*(EditorAnswer<Result>)> open;
    // Writes what was entered (to the server, or to the offline queue). Every save of one round is
    // one form's: a create sends the request id the round made once, so that saving again after an
    // unknown outcome (a 500) never makes the record twice.
    std::function<QCoro::Task<ListOutcome>(Result)> save;
    QString doneText;               // the notice when the server took it
    std::function<void()> saved{};  // after a save that did not fail: the list reads again, say
    // After a save the back office may have kept though it failed (ListOutcome::unconfirmed), at
    // once, the editor still open: the list reads again from the back office, so that it shows what
    // was made (and stays as it was when the back office cannot be reached).
    std::function<void()> readAgain{};
    // A save after an unconfirmed one sends what that one sent, never the form as it is now (the
    // request id always goes with the same values). When the form had changed meanwhile, the
    // notice names the record as it was sent (`named`, "Litre (l)"): `madeAsText`, the name in its
    // "%1", once the server has it; kept offline, that those values wait to be sent. Both say the
    // change was not saved.
    std::function<QString(const Result&)> named{};
    QString madeAsText{};
};

namespace detail {

template <class Result>
struct EditState {
    EditRound<Result> round;
    QPointer<QWidget> host;
    QPointer<Dialog> editor;
    bool saving = false;
    bool kept = false;  // a save did not fail: the editor closes, then `saved` runs
    // What the first unconfirmed save sent: every later save of the round sends it again.
    FormPin<Result> pin;
};

// One save of what the editor answered: the editor busy meanwhile; kept (or queued), the outcome is
// told and the editor closes; failed, the failure is told and the editor stays open. After an
// unconfirmed save, what it sent goes instead of the answer, and the list reads again at once.
template <class Result>
QCoro::Task<> saveAnswer(std::shared_ptr<EditState<Result>> state, Result result) {
    state->saving = true;
    auto* editor = qobject_cast<EditorDialog*>(state->editor.data());
    if (editor) editor->setBusy(true);
    // Sent again, an unconfirmed save is answered with its first result, or made now, once.
    const typename FormPin<Result>::Send send = state->pin.send(std::move(result));
    const Result& sent = send.values;
    const bool changed = send.changed;
    // Named before the co_await: g++ 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<ListOutcome> saving = state->round.save(sent);
    const ListOutcome outcome = co_await std::move(saving);
    state->pin.ended(outcome.unconfirmed);
    state->saving = false;
    editor = qobject_cast<EditorDialog*>(state->editor.data());
    if (editor) editor->setBusy(false);
    if (!state->host) {
        if (state->editor) state->editor->reject();
        co_return;
    }
    if (changed && state->round.named && outcome.kind != ListOutcome::Kind::failed) {
        NoticeQueue::post(state->host,
                          firstValuesNotice(outcome, state->round.madeAsText, state->round.named(sent)));
    } else {
        postOutcome(state->host, outcome, state->round.doneText, kv::tr("saved_offline"));
    }
    if (outcome.unconfirmed && state->round.readAgain) state->round.readAgain();
    if (outcome.kind == ListOutcome::Kind::failed && state->editor && !state->editor->isFinished()) co_return;
    state->kept = outcome.kind != ListOutcome::Kind::failed;
    if (state->editor) state->editor->accept();
}

}  // namespace detail

// Every back-office editor's round trip, written once: open the editor; each time it answers with
// what was entered, save it (the editor busy meanwhile) and tell the outcome (done, kept offline or
// failed); unless it failed, close the editor and run `saved` as the round ends; after a failure the
// editor stays open, as it was, to be saved again. A failure the back office may have kept all the
// same (unconfirmed) has the list read again at once (`readAgain`), and from then on every save of
// the round sends what that one sent, the form's changes since left out and said so. Ends once the
// editor has closed. Nothing is saved when the editor is cancelled, and nothing is told once `host`
// is gone.
template <class Result>
QCoro::Task<> editAndSave(QPointer<QWidget> host, EditRound<Result> round) {
    // What the answers need outlives this frame: an editor answers (nothing) as it closes.
    const auto state = std::make_shared<detail::EditState<Result>>();
    state->round = std::move(round);
    state->host = host;
    state->editor = state->round.open([weak = std::weak_ptr(state)](std::optional<Result> result) {
        const auto state = weak.lock();
        if (!state || !result || state->saving || !state->host) return;
        [[maybe_unused]] auto work = detail::saveAnswer(state, std::move(*result));
    });
    while (state->editor && !state->editor->isFinished())
        co_await qCoro(state->editor.data(), &Dialog::finished);
    // Last, as the round ends: what the opener does next (read its list again) follows at once.
    if (state->kept && state->host && state->round.saved) state->round.saved();
}

}  // namespace kv::ui
