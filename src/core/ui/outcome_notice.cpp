/*
 * Turns the outcome of a list change into a coloured notice with an icon and hands it to
 * NoticeQueue. outcomeNotice picks text, ground and icon by the outcome's kind; firstValuesNotice
 * builds on it with its own wording and, for a done outcome, the warning look. postOutcome posts
 * what outcomeNotice returns, while postToneNotice needs no outcome and takes its icon from
 * toneIcon.
 */
#include "core/ui/outcome_notice.h"

#include "core/i18n/app_translations.h"
#include "core/ui/color_roles.h"
#include "core/ui/labels.h"

namespace kv::ui {
namespace {

// The check is a done change's alone: a refusal or a plain word never looks like a success.
std::string toneIcon(roles::NoticeTone tone) {
    switch (tone) {
        case roles::NoticeTone::success:
            return "check_circle";
        case roles::NoticeTone::queued:
            return "cloud_off";
        case roles::NoticeTone::warning:
            return "warning_amber";
        case roles::NoticeTone::error:
            return "error_outline";
        case roles::NoticeTone::plain:
            // Leaves the switch for the shared return below, which also covers a value outside the
            // enumerators.
            break;
    }
    return "info";
}

}  // namespace

Notice outcomeNotice(const ListOutcome& outcome, const QString& doneText, const QString& queuedText) {
    Notice n;
    switch (outcome.kind) {
        case ListOutcome::Kind::done:
            n.text = doneText;
            n.ground = roles::noticeColor(roles::NoticeTone::success);
            n.icon = "check_circle";
            break;
        case ListOutcome::Kind::queued:
            // An empty queuedText, which is the declaration's default, falls back to the general
            // translated wording.
            n.text = queuedText.isEmpty() ? kv::tr("saved_offline") : queuedText;
            n.ground = roles::noticeColor(roles::NoticeTone::queued);
            n.icon = "cloud_upload";
            break;
        case ListOutcome::Kind::failed:
            n.text = outcome.message;
            n.ground = roles::noticeColor(roles::NoticeTone::error);
            n.icon = "error_outline";
            // Set for failures alone; the other kinds keep the radius a fresh Notice has.
            n.cornerRadius = 8;
            break;
    }
    return n;
}

Notice firstValuesNotice(const ListOutcome& outcome, const QString& madeAsText, const QString& name) {
    // A long name leaves room for the words after it.
    const QString shown = boundedText(name, 60);
    // Handled before madeAsText is filled in, since that text says the record was made; the empty
    // doneText is never read for a queued outcome.
    if (outcome.kind == ListOutcome::Kind::queued) {
        //% "Kept offline as “%1”, as first sent, to sync when connected. Your changes were not saved."
        const QString waiting = kv::tr("create_queued_as_first_sent");
        return outcomeNotice(outcome, {}, waiting.arg(shown));
    }
    Notice n = outcomeNotice(outcome, madeAsText.arg(shown));
    // Replaces the green ground and check that outcomeNotice has just set; a failure passes
    // through unchanged.
    if (outcome.kind == ListOutcome::Kind::done) {
        n.ground = roles::noticeColor(roles::NoticeTone::warning);
        n.icon = "info_outline";
    }
    return n;
}

void postToneNotice(QWidget* widget, const QString& text, roles::NoticeTone tone) {
    NoticeQueue::post(widget, {.text = text, .ground = roles::noticeColor(tone), .icon = toneIcon(tone)});
}

void postOutcome(QWidget* widget, const ListOutcome& outcome, const QString& doneText,
                 const QString& queuedText) {
    NoticeQueue::post(widget, outcomeNotice(outcome, doneText, queuedText));
}

}  // namespace kv::ui
