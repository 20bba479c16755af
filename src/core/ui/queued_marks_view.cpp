#include "core/ui/queued_marks_view.h"

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/offline/offline_queue_service.h"
#include "core/ui/button.h"
#include "core/ui/dialog.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/theme.h"

namespace kv::ui {

QString queuedBadge(const std::optional<QueuedMark>& mark) {
    if (!mark) return {};
    //% "REFUSED"
    if (mark->isRefused()) return kv::tr("queued_refused_badge");
    //% "WAITING"
    return mark->waiting > 0 ? kv::tr("queued_waiting_badge") : QString();
}

std::optional<std::uint32_t> queuedBadgeInk(const std::optional<QueuedMark>& mark) {
    if (!mark) return std::nullopt;
    if (mark->isRefused()) return roles::tones::danger.ink;
    return mark->waiting > 0 ? std::optional<std::uint32_t>(roles::queued) : std::nullopt;
}

QString queuedTip(const std::optional<QueuedMark>& mark) {
    if (!mark) return {};
    //% "Refused by the back office: %1"
    if (mark->isRefused()) return kv::tr("queued_refused_tip").arg(*mark->refusal);
    //% "Saved offline — waiting to be sent to the back office"
    return mark->waiting > 0 ? kv::tr("queued_waiting_tip") : QString();
}

QueuedMarksFollower::QueuedMarksFollower(std::shared_ptr<OfflineQueueService> queue, QString entity,
                                         std::function<void()> changed)
    : queue_(std::move(queue)), entity_(std::move(entity)) {
    read();
    changes_ = queue_->changes().listen([this, changed = std::move(changed)](std::size_t) {
        read();
        if (changed) changed();
    });
}

void QueuedMarksFollower::read() {
    marks_ = queuedMarks(queue_->writesOf(entity_));
}

std::optional<QueuedMark> QueuedMarksFollower::markOf(const RecordId& id) const {
    const auto it = marks_.find(id);
    return it == marks_.end() ? std::nullopt : std::optional(it->second);
}

Dialog* openRefusedWrite(QWidget* host, const QueuedMark& mark, RefusedWrites actions,
                         std::function<void()> changed) {
    if (!mark.isRefused()) return nullptr;
    Dialog::Options options;
    //% "Refused by the back office"
    options.title = kv::tr("queued_refused_title");
    options.width = 460;
    auto* dialog = new Dialog(host, options);
    dialog->setObjectName(QStringLiteral("refusedWriteDialog"));
    //% "This change was saved offline. When it was sent, the back office refused it:"
    auto* intro = new PlainLabel(kv::tr("queued_refused_intro"));
    intro->setWordWrap(true);
    dialog->bodyLayout()->addWidget(intro);
    // The server's words as it wrote them, cut to what a dialog shows (the queue keeps them whole).
    auto* words = new PlainLabel(wrappableText(*mark.refusal));
    words->setObjectName(QStringLiteral("refusalText"));
    words->setWordWrap(true);
    words->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont strong = words->font();
    strong.setBold(true);
    words->setFont(strong);
    dialog->bodyLayout()->addWidget(words);
    //% "Correct the record and save it to send the correction, send it again as it is, or discard it."
    auto* hint = new PlainLabel(kv::tr("queued_refused_hint"));
    hint->setWordWrap(true);
    dialog->bodyLayout()->addWidget(hint);

    //% "Close"
    auto* close = new Button(Button::Variant::Text, kv::tr("queued_refused_close"));
    close->setObjectName(QStringLiteral("closeButton"));
    dialog->addAction(close);
    QObject::connect(close, &QAbstractButton::clicked, dialog, &Dialog::reject);

    const QString opId = mark.refusedOp;
    // Runs one of the two, tells a failure in the window, and closes.
    auto run = [dialog, host, changed](const std::function<bool()>& act) {
        QString problem;
        try {
            //% "This change is no longer waiting: refresh the list."
            if (!act()) problem = kv::tr("queued_change_gone");
        } catch (const std::exception& e) {
            problem = friendlyErrorMessage(e);
        }
        if (!problem.isEmpty()) {
            NoticeQueue::post(host, {.text = problem, .ground = QColor::fromRgba(tokens::tone::danger)});
        }
        dialog->accept();
        if (changed) changed();
    };
    if (actions.discard) {
        //% "Discard"
        auto* discard = new Button(Button::Variant::Outlined, kv::tr("queued_discard"));
        discard->setObjectName(QStringLiteral("discardButton"));
        discard->setColors({.ground = {}, .ink = QColor::fromRgba(tokens::tone::danger)});
        dialog->addAction(discard);
        QObject::connect(discard, &QAbstractButton::clicked, dialog, [dialog, run, opId, actions] {
            //% "Discard this change? It will not be sent to the back office."
            confirm(dialog, kv::tr("queued_discard"), kv::tr("queued_discard_question"),
                    kv::tr("queued_discard"), kv::tr("cancel"), true, [run, opId, actions](bool yes) {
                        if (yes) run([&] { return actions.discard(opId); });
                    });
        });
    }
    if (actions.sendAgain) {
        //% "Send again"
        auto* again = new Button(Button::Variant::Filled, kv::tr("queued_send_again"));
        again->setObjectName(QStringLiteral("sendAgainButton"));
        dialog->addAction(again);
        QObject::connect(again, &QAbstractButton::clicked, dialog,
                         [run, opId, actions] { run([&] { return actions.sendAgain(opId); }); });
    }
    dialog->open();
    return dialog;
}

}  // namespace kv::ui
