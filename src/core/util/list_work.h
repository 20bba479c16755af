#pragma once

#include <functional>

namespace kv {

// Runs `job` on the threads where long lists (100,000 documents) are worked on off the window's
// thread: their pages read, their search texts made, searched, counted and changed. Those threads
// run a little below the window thread's priority (where the system lets a thread say so), so that
// on a busy machine the window's thread takes a processor before them: what it draws never waits
// for a list being read. As many threads as the machine has processors.
void startListWork(std::function<void()> job);

// Lowers the calling thread, once, to the list threads' priority: for other threads that walk or
// write long lists (the list cache's writer).
void lowerThisThread();

}  // namespace kv
