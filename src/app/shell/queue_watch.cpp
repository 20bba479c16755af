/*
 * Ties the offline queue to the sign-in state and to the notices on screen. One subscription
 * follows the sign-in state and asks the replayer to send the waiting writes when a user signs in;
 * the other turns each replay report into notices on the host widget. Both last as long as this
 * object, which the host owns as its parent.
 */
#include "app/shell/queue_watch.h"

#include "core/i18n/app_translations.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/queue_replayer.h"
#include "core/ui/notice_queue.h"
#include "core/ui/theme.h"
#include "features/auth/presentation/bloc/auth_bloc.h"

namespace kv {

QueueWatch::QueueWatch(QWidget* host, std::shared_ptr<AuthBloc> auth, std::shared_ptr<QueueReplayer> replayer)
    : QObject(host), host_(host), replayer_(std::move(replayer)) {
    auth_ = auth->listen([this](const AuthState& state) {
        const bool signedIn = state.kind == AuthState::Kind::Authenticated;
        // Runs on the step into Authenticated, not on a repeated one. Any other kind, Loading and
        // Failure included, resets signedIn_, so Authenticated, Loading, Authenticated asks for
        // two replays.
        if (signedIn && !signedIn_) replayer_->replaySoon();
        signedIn_ = signedIn;
    });
    replays_ = replayer_->queue()->replays().listen([this](const ReplayReport& report) {
        if (!host_) return;
        if (const auto sent = static_cast<qint64>(report.sent.size()); sent > 0) {
            ui::NoticeQueue::post(host_, {.text = {},
                                          .ground = QColor::fromRgba(ui::tokens::tone::success),
                                          .icon = "cloud_done",
                                          .translate = [sent](ui::Notice& n) {
                                              //% "%n change(s) saved offline sent to the back office"
                                              n.text = kv::tr("offline_changes_sent", sent);
                                          }});
        }
        // Sent writes share one notice, refused ones get one each: 3 sent and 2 refused give three
        // notices.
        for (const QueuedOp& refused : report.refused) {
            const QString words = refused.refusalText();
            ui::NoticeQueue::post(host_, {.text = {},
                                          .ground = QColor::fromRgba(ui::tokens::tone::danger),
                                          .icon = "sync_problem",
                                          .translate = [words](ui::Notice& n) {
                                              //% "A change saved offline was refused by the back office: %1"
                                              n.text = kv::tr("offline_change_refused").arg(words);
                                          }});
        }
    });
}

}  // namespace kv
