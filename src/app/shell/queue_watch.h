#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "core/state/broadcast.h"

namespace kv {

class AuthBloc;
class QueueReplayer;

// The offline queue as the whole window sees it: a user signing in sends the writes waiting there
// (the back office may have come back while nobody was signed in); the writes a replay sent are
// told in a green notice, and a write the back office refuses when it is sent in a red one with the
// server's messages (the record it belongs to shows it too, where it can be corrected or
// discarded). A child of the root view.
class QueueWatch : public QObject {
public:
    QueueWatch(QWidget* host, std::shared_ptr<AuthBloc> auth, std::shared_ptr<QueueReplayer> replayer);

private:
    QPointer<QWidget> host_;
    std::shared_ptr<QueueReplayer> replayer_;
    bool signedIn_ = false;
    Subscription auth_, replays_;
};

}  // namespace kv
