#include "core/ui/outcome_notice.h"

#include "core/i18n/app_translations.h"
#include "core/ui/color_roles.h"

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
