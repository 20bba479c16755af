#pragma once

#include <QString>

namespace kv {

// How a delete or a write ended when it did not fail: it reached the server (done), or the server
// could not be reached and the change was kept on the offline queue, to be sent later (queued). A
// queued change is never reported as done: the screen says it is waiting (orange), not that it was
// made (green).
enum class WriteResult { done, queued };

// What a change to a list was.
enum class ListAction { remove, create, update };

// How a change to a list ended, for the screen's notice.
struct ListOutcome {
    enum class Kind { done, queued, failed };
    ListAction action = ListAction::update;
    Kind kind = Kind::done;
    QString message;  // failed: the user-facing text of the error
    // failed: the answer did not tell the outcome (outcomeUnknown: a server error, a reply lost, a
    // success whose body does not read) and the back office may have made the change all the same;
    // sent again, the same request goes (its request id with the same values).
    bool unconfirmed = false;

    bool operator==(const ListOutcome&) const = default;
};

}  // namespace kv
