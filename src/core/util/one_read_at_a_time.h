#pragma once

#include <utility>

namespace kv {

// Latest asked, latest shown: a screen that reads from the store while the user types, pages or the
// store changes runs one read at a time, and what was asked while it ran is read once after it, so
// no answer to an older question lands over a newer one and no burst of changes queues a read each.
//
//   if (!reads_.start()) return;          // one is running: it reads again when it ends
//   ... co_await the read ...
//   if (reads_.finish() || !current) read();  // asked meanwhile: read what is asked now
class OneReadAtATime {
public:
    // True when the caller may read now; false when a read runs, which is then told to read again.
    bool start() {
        if (running_) {
            again_ = true;
            return false;
        }
        running_ = true;
        again_ = false;
        return true;
    }

    // Ends the running read; true when another was asked while it ran.
    bool finish() {
        running_ = false;
        return std::exchange(again_, false);
    }

    bool running() const { return running_; }

private:
    bool running_ = false;
    bool again_ = false;
};

}  // namespace kv
