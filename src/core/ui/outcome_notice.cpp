#include "core/ui/outcome_notice.h"

#include "core/i18n/app_translations.h"
#include "core/ui/color_roles.h"
#include "core/ui/labels.h"

namespace kv::ui {

Notice outcomeNotice(const ListOutcome& outcome, const QString& doneText, const QString& queuedText) {
    Notice n;
    switch (outcome.kind) {
        case ListOutcome::Kind::done:
            n.text = doneText;
            n.ground = roles::noticeColor(roles::NoticeTone::success);
            n.icon = "check_circle";
            break;
        case ListOutcome::Kind::queued:
            n.text = queuedText.isEmpty() ? kv::tr("saved_offline") : queuedText;
            n.ground = roles::noticeColor(roles::NoticeTone::queued);
            n.icon = "cloud_upload";
            break;
        case ListOutcome::Kind::failed:
            n.text = outcome.message;
            n.ground = roles::noticeColor(roles::NoticeTone::error);
            n.icon = "error_outline";
            n.cornerRadius = 8;
            break;
    }
    return n;
}

Notice firstValuesNotice(const ListOutcome& outcome, const QString& madeAsText, const QString& name) {
    // A long name leaves room for the words after it.
    const QString shown = boundedText(name, 60);
    if (outcome.kind == ListOutcome::Kind::queued) {
        //% "Kept offline as “%1”, as first sent, to sync when connected. Your changes were not saved."
        const QString waiting = kv::tr("create_queued_as_first_sent");
        return outcomeNotice(outcome, {}, waiting.arg(shown));
    }
    Notice n = outcomeNotice(outcome, madeAsText.arg(shown));
    if (outcome.kind == ListOutcome::Kind::done) {
        n.ground = roles::noticeColor(roles::NoticeTone::warning);
        n.icon = "info_outline";
    }
    return n;
}

void postToneNotice(QWidget* widget, const QString& text, roles::NoticeTone tone) {
    using Tone = roles::NoticeTone;
    NoticeQueue::post(widget, {.text = text,
                               .ground = roles::noticeColor(tone),
                               .icon = tone == Tone::error    ? "error_outline"
                                       : tone == Tone::queued ? "cloud_off"
                                                              : "check_circle"});
}

void postOutcome(QWidget* widget, const ListOutcome& outcome, const QString& doneText,
                 const QString& queuedText) {
    NoticeQueue::post(widget, outcomeNotice(outcome, doneText, queuedText));
}

}  // namespace kv::ui
